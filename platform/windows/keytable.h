// The PC keys of the Windows console's key records: a pure translation, tested without a
// console. A record carries the key's virtual key code, the keyboard's scan code (the PC's
// own numbers), the character the layout made of it and the state of the shift keys.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

struct consolekey {
    bool down = true;            // pressed, not let go
    std::uint16_t virtualkey = 0;
    std::uint16_t scancode = 0;
    char32_t character = 0;      // 0 when the layout made no character of the key
    std::uint32_t state = 0;     // the console's control key state bits (below)
};

// The bits of a record's control key state that the PC keys depend on.
namespace consolestate {
constexpr std::uint32_t rightalt = 0x0001;
constexpr std::uint32_t leftalt = 0x0002;
constexpr std::uint32_t rightctrl = 0x0004;
constexpr std::uint32_t leftctrl = 0x0008;
constexpr std::uint32_t shift = 0x0010;
}  // namespace consolestate

// The PC key a record stands for: false for a key let go (but Alt let go after a number
// typed on the keypad, which carries the character the number names), a shift key alone, and a key the
// PC keyboard has no code for (nothing is typed then). A character is its code page 437
// code; Alt with a letter or digit, the function keys, the editing keys and their Shift,
// Ctrl and Alt forms are 0 and the PC's scan code; Esc, Enter, Backspace and Tab are their
// control codes whatever character the record carries. AltGr (right Alt with Ctrl) types
// the layout's character.
bool pckeyof(const consolekey& k, pckey& out);
