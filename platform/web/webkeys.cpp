#include "platform/web/webkeys.h"

#include "base/keycodes.h"
#include "platform/cp437.h"

namespace {

pckey character(std::uint8_t ch) { return pckey{ch, 0, false}; }
pckey special(std::uint8_t code) { return pckey{0, code, false}; }

struct named {
    std::string_view name;
    std::uint8_t plain;  // the scan code alone
    std::uint8_t ctrl;   // with Ctrl, 0 when the PC gives the plain one
};

// The PC's cursor keys and their Ctrl forms.
constexpr named cursorkeys[] = {
    {"Home", scan::home, scan::ctrlhome},   {"ArrowUp", scan::up, 0},
    {"PageUp", scan::pgup, scan::ctrlpgup}, {"ArrowLeft", scan::left, scan::ctrlleft},
    {"ArrowRight", scan::right, scan::ctrlright}, {"End", scan::end, scan::ctrlend},
    {"ArrowDown", scan::down, 0},           {"PageDown", scan::pgdn, scan::ctrlpgdn},
    {"Insert", scan::ins, 0},               {"Delete", scan::del, 0},
};

// The first scan code of F1 to F10, and of F11 and F12, with Shift, Ctrl or Alt held; the
// others follow it, as alone they follow f1 and f11.
constexpr int shiftf1 = 84, ctrlf1 = 94, altf1 = 104;
constexpr int shiftf11 = 135, ctrlf11 = 137, altf11 = 139;

bool functionkey(std::string_view name, int mods, pckey& key) {
    if (name.size() < 2 || name[0] != 'F') return false;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12) return false;
    // The first code of F1-F10 and of F11-F12, plain and with Shift, Ctrl and Alt.
    static constexpr int firsts[2][4] = {{scan::f1, shiftf1, ctrlf1, altf1},
                                         {scan::f11, shiftf11, ctrlf11, altf11}};
    int held = mods & keymods::alt ? 3 : mods & keymods::ctrl ? 2 : mods & keymods::shift ? 1 : 0;
    bool last = n > 10;
    key = special(static_cast<std::uint8_t>(firsts[last][held] + n - (last ? 11 : 1)));
    return true;
}

// Ctrl with a character key: the letters their control codes, and the few symbols the PC
// gives one (Ctrl-[ is Esc, Ctrl-2 is code 0 and 3 as the PC reports Ctrl-@).
bool controlkey(char32_t c, pckey& key) {
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c >= 'a' && c <= 'z') {
        key = character(static_cast<std::uint8_t>(c - 'a' + 1));
        return true;
    }
    switch (c) {
    case '[': key = character(ctl::escape); return true;
    case '\\': key = character(ctl::ctrlbackslash); return true;
    case ']': key = character(ctl::ctrlrightbracket); return true;
    case '6': case '^': key = character(ctl::ctrlcaret); return true;
    case '-': case '_': key = character(ctl::ctrlunderscore); return true;
    case '2': case '@': case ' ': key = special(scan::ctrlat); return true;
    default: return false;
    }
}

bool altkey(char32_t c, pckey& key) {
    std::uint8_t code = scan::withalt(c);
    if (code != 0) key = special(code);
    return code != 0;
}

// The one character a key's name stands for, or 0 when it names more (a special key).
char32_t onecharacter(std::string_view name) {
    if (name.empty()) return 0;
    auto b = static_cast<unsigned char>(name[0]);
    if (b < 0x80) return name.size() == 1 ? b : 0;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0 || name.size() != static_cast<std::size_t>(more) + 1) return 0;
    char32_t u = b & (0x3F >> more);
    for (int i = 1; i <= more; ++i) u = (u << 6) | (static_cast<unsigned char>(name[i]) & 0x3F);
    return u;
}

}  // namespace

bool pckeyofkey(std::string_view name, int mods, pckey& key) {
    const bool ctrl = (mods & keymods::ctrl) != 0;
    const bool alt = (mods & keymods::alt) != 0;
    if (name == "Enter") {
        key = character(ctl::enter);
        return true;
    }
    if (name == "Backspace") {
        key = character(ctl::backspace);
        return true;
    }
    if (name == "Escape") {
        key = character(ctl::escape);
        return true;
    }
    if (name == "Tab") {
        key = mods & keymods::shift ? special(scan::shifttab) : character(ctl::tab);
        return true;
    }
    if (name == "Cancel" || (ctrl && name == "Pause")) {
        key = pckey{0, 0, true};
        return true;
    }
    for (const named& k : cursorkeys) {
        if (k.name != name) continue;
        key = special(ctrl && k.ctrl != 0 ? k.ctrl : k.plain);
        return true;
    }
    if (functionkey(name, mods, key)) return true;
    char32_t c = onecharacter(name);
    if (c == 0) return false;
    if (ctrl && !alt) return controlkey(c, key);
    if (alt && !ctrl) return altkey(c, key);
    return pckeyofcharacter(c, key);
}

bool pckeyofcharacter(char32_t u, pckey& key) {
    if (u == '\r' || u == '\n') {
        key = character(ctl::enter);
        return true;
    }
    if (u == 127) {
        key = character(ctl::backspace);
        return true;
    }
    if (u == 0) return false;
    if (u < 32) {
        key = character(static_cast<std::uint8_t>(u));
        return true;
    }
    int code = cp437fromunicode(u);
    if (code <= 0) return false;
    key = character(static_cast<std::uint8_t>(code));
    return true;
}
