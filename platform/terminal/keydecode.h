// Decoding of terminal input into PC keys: characters and the curses codes of special keys
// go in, keys of the PC keyboard (a character, or 0 and the PC scan code) come out.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

// One result of the terminal's wide-character read: a curses key code (the read said
// KEY_CODE_YES) or a Unicode character.
struct terminalinput {
    bool iskey = false;
    std::uint32_t value = 0;
};

// A curses key code and the PC key it stands for.
struct keybinding {
    int code = 0;
    pckey key;
};

// Gives the curses key code a terminal binds to a terminfo key capability name ("kLFT5"),
// or 0 when the terminal has no such key.
using keylookup = std::function<int(const char* name)>;

// The special keys of the terminal: curses' own codes for the plain keys, and the codes
// that lookup finds for the keys only terminfo names (the Ctrl forms, the keypad).
std::vector<keybinding> makekeytable(const keylookup& lookup);

constexpr std::int64_t defaultescdelay = 25000000;  // 25 ms, as the terminal is set up

// Turns the terminal's input into PC keys. An Esc followed within escdelay by a letter or
// digit is Alt with that key; an Esc alone is code 27. The editing keys are known in every
// common form whether or not the terminal's description names it (ESC [ 1 ~, 4 ~, 7 ~, 8 ~,
// H and F, ESC O H and F for Home and End; the arrows, Ins, Del, PgUp and PgDn; their Ctrl
// forms). Other escape sequences (ESC [ ... final, ESC O x) are dropped whole, and a
// sequence left unfinished for escdelay is given up, so that it never takes the key typed
// after it.
class keydecoder {
public:
    explicit keydecoder(std::vector<keybinding> table, std::int64_t escdelay = defaultescdelay)
        : keys(std::move(table)), delay(escdelay) {}

    // Decodes one input read at time now (nanoseconds); keys it completes go to out.
    void feed(const terminalinput& in, std::int64_t now, std::vector<pckey>& out);

    // Ends what is pending once escdelay has passed since the last input: a lone Esc
    // becomes code 27, an unfinished sequence is dropped.
    void expire(std::int64_t now, std::vector<pckey>& out);

    // When expire has something to end (0 when nothing is pending).
    std::int64_t deadline() const { return pending == state::plain ? 0 : last + delay; }

private:
    enum class state : std::uint8_t { plain, escape, csi, ss3 };
    void plainkey(const terminalinput& in, std::vector<pckey>& out) const;
    void startsequence(state s, std::int64_t now);
    void parameter(std::uint32_t b);
    void finishcsi(std::uint32_t final, std::vector<pckey>& out) const;

    std::vector<keybinding> keys;
    std::int64_t delay;
    state pending = state::plain;
    std::int64_t last = 0;
    int params[2] = {0, 0};    // the first two parameters of a control sequence
    int count = 0;             // how many of them were given
    bool plainparams = true;   // only digits and semicolons so far
};
