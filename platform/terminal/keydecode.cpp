#include "platform/terminal/keydecode.h"

#include <curses.h>  // the key codes only; nothing here talks to a terminal

#include "platform/cp437.h"

namespace {

pckey character(std::uint8_t ch) { return pckey{ch, 0, false}; }
pckey special(std::uint8_t scan) { return pckey{0, scan, false}; }

// The PC scan codes of the letters, by the rows of the keyboard: Alt with a letter gives
// code 0 and the scan code of the letter's key.
std::uint8_t letterscan(char upper) {
    static const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const std::uint8_t firsts[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i] != 0; ++i)
            if (rows[r][i] == upper) return static_cast<std::uint8_t>(firsts[r] + i);
    return 0;
}

// Alt with a letter or a digit, or scan 0 when the character is neither.
std::uint8_t altscan(std::uint32_t v) {
    if (v >= 'a' && v <= 'z') v -= 32;
    if (v >= 'A' && v <= 'Z') return letterscan(static_cast<char>(v));
    if (v >= '1' && v <= '9') return static_cast<std::uint8_t>(120 + (v - '1'));
    if (v == '0') return 129;
    return 0;
}

}  // namespace

std::vector<keybinding> makekeytable(const keylookup& lookup) {
    std::vector<keybinding> t = {
        {KEY_HOME, special(71)},      {KEY_UP, special(72)},     {KEY_PPAGE, special(73)},
        {KEY_LEFT, special(75)},      {KEY_RIGHT, special(77)},  {KEY_END, special(79)},
        {KEY_DOWN, special(80)},      {KEY_NPAGE, special(81)},  {KEY_IC, special(82)},
        {KEY_DC, special(83)},        {KEY_BTAB, special(15)},   {KEY_F(11), special(133)},
        {KEY_F(12), special(134)},
        // The keypad's corners and the names some terminals give Home and End.
        {KEY_A1, special(71)},        {KEY_A3, special(73)},     {KEY_C1, special(79)},
        {KEY_C3, special(81)},        {KEY_FIND, special(71)},   {KEY_SELECT, special(79)},
        // Keys that arrive as codes but are characters on the PC.
        {KEY_BACKSPACE, character(8)}, {KEY_ENTER, character(13)}, {KEY_SUSPEND, character(26)},
        {KEY_BREAK, pckey{0, 0, true}},
    };
    for (int n = 1; n <= 10; ++n) t.push_back({KEY_F(n), special(static_cast<std::uint8_t>(58 + n))});

    // Keys that only terminfo names: their codes differ from terminal to terminal.
    struct named {
        const char* name;
        pckey key;
    };
    static const named names[] = {
        {"kLFT5", special(115)}, {"kRIT5", special(116)}, {"kEND5", special(117)},
        {"kNXT5", special(118)}, {"kHOM5", special(119)}, {"kPRV5", special(132)},
        {"kpADD", character('+')}, {"kpSUB", character('-')}, {"kpMUL", character('*')},
        {"kpDIV", character('/')}, {"kpDOT", character('.')}, {"kpCMA", character(',')},
        {"kpZRO", character('0')},
    };
    for (const named& n : names) {
        int code = lookup(n.name);
        if (code > 0) t.push_back({code, n.key});
    }
    return t;
}

void keydecoder::feed(const terminalinput& in, std::int64_t now, std::vector<pckey>& out) {
    expire(now, out);
    switch (pending) {
    case state::plain:
        break;
    case state::escape:
        pending = state::plain;
        if (!in.iskey) {
            if (in.value == '[') {
                pending = state::csi;
                last = now;
                return;
            }
            if (in.value == 'O') {
                pending = state::ss3;
                last = now;
                return;
            }
            if (std::uint8_t scan = altscan(in.value); scan != 0) {
                out.push_back(special(scan));
                return;
            }
        }
        out.push_back(character(27));  // the Esc was a key of its own
        break;
    case state::csi:
        // A control sequence: parameter and intermediate bytes, then one final byte.
        pending = state::plain;
        if (!in.iskey && in.value >= 0x20 && in.value <= 0x3F) {
            pending = state::csi;
            last = now;
            return;
        }
        if (!in.iskey && in.value >= 0x40 && in.value <= 0x7E) return;
        break;  // not part of a sequence after all: a key of its own
    case state::ss3:
        pending = state::plain;
        if (!in.iskey && in.value >= 0x40 && in.value <= 0x7E) return;
        out.push_back(special(altscan('O')));
        break;
    }
    if (!in.iskey && in.value == 27) {
        pending = state::escape;
        last = now;
        return;
    }
    plainkey(in, out);
}

void keydecoder::expire(std::int64_t now, std::vector<pckey>& out) {
    if (pending == state::plain || now - last < delay) return;
    if (pending == state::escape) out.push_back(character(27));
    if (pending == state::ss3) out.push_back(special(altscan('O')));  // Esc O alone is Alt-O
    pending = state::plain;
}

void keydecoder::plainkey(const terminalinput& in, std::vector<pckey>& out) const {
    if (in.iskey) {
        for (const keybinding& b : keys)
            if (b.code == static_cast<int>(in.value)) {
                out.push_back(b.key);
                return;
            }
        return;  // a key the PC does not have
    }
    std::uint32_t v = in.value;
    if (v == 10 || v == 13) {
        out.push_back(character(13));
    } else if (v == 127) {
        out.push_back(character(8));  // the terminal's Backspace
    } else if (v == 0) {
        out.push_back(special(3));  // Ctrl-@, as the PC reports it
    } else if (v < 32) {
        out.push_back(character(static_cast<std::uint8_t>(v)));
    } else if (int code = cp437fromunicode(static_cast<char32_t>(v)); code > 0) {
        out.push_back(character(static_cast<std::uint8_t>(code)));
    }
}
