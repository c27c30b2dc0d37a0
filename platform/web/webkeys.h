// The keys of a web page's keyboard as the PC's: a key the browser names (KeyboardEvent.key
// with its modifiers) or a character the terminal typed becomes a PC key. Pure.
#pragma once

#include <string_view>

#include "platform/keyboard.h"

namespace keymods {
constexpr int shift = 1;
constexpr int ctrl = 2;
constexpr int alt = 4;
}  // namespace keymods

// A key pressed: its name as the browser gives it ("ArrowLeft", "F1", "Enter", "c") and the
// modifiers held (keymods). False for a key the PC keyboard does not have. Ctrl with a
// letter is its control code (Ctrl-C the code 3, the break key as on the terminal), Alt with
// a letter or a digit is code 0 and the key's scan code, Ctrl with Pause is the Ctrl-Break
// event.
bool pckeyofkey(std::string_view name, int mods, pckey& key);

// A character typed (by a plain key, a dead key, an input method or a paste): its code in
// the PC character set. False for a character the PC cannot type.
bool pckeyofcharacter(char32_t u, pckey& key);
