#include "platform/windows/keytable.h"

#include "base/keycodes.h"
#include "platform/cp437.h"

namespace {

// The virtual key codes of the keys the translation names (the system's own numbers).
namespace vk {
constexpr std::uint16_t cancel = 0x03, backspace = 0x08, tab = 0x09, enter = 0x0D, shift = 0x10, control = 0x11,
                        menu = 0x12, pause = 0x13, capslock = 0x14, escape = 0x1B, prior = 0x21,
                        next = 0x22, end = 0x23, home = 0x24, left = 0x25, up = 0x26, right = 0x27,
                        down = 0x28, insert = 0x2D, del = 0x2E, f1 = 0x70, f10 = 0x79, f11 = 0x7A,
                        f12 = 0x7B, numlock = 0x90, scrolllock = 0x91, leftwin = 0x5B,
                        rightwin = 0x5C, apps = 0x5D, lshift = 0xA0, rmenu = 0xA5;
}

pckey special(unsigned code) { return pckey{0, static_cast<std::uint8_t>(code), false}; }
pckey character(unsigned code) { return pckey{static_cast<std::uint8_t>(code), 0, false}; }

// An editing key's scan codes: plain (and with Shift), with Ctrl, with Alt; 0 where the PC
// has no such key.
struct editcodes {
    std::uint16_t key;
    std::uint8_t plain, ctrl, alt;
};

constexpr editcodes editkeys[] = {
    {vk::home, 71, 119, 151},  {vk::up, 72, 141, 152},   {vk::prior, 73, 132, 153},
    {vk::left, 75, 115, 155},  {vk::right, 77, 116, 157}, {vk::end, 79, 117, 159},
    {vk::down, 80, 145, 160},  {vk::next, 81, 118, 161},  {vk::insert, 82, 146, 162},
    {vk::del, 83, 147, 163},
};

}  // namespace

bool pckeyof(const consolekey& k, pckey& out) {
    const std::uint16_t v = k.virtualkey;
    // A character typed as its number on the keypad with Alt held comes as Alt let go.
    if (!k.down) {
        if (v != vk::menu || k.character == 0) return false;
        int code = cp437fromunicode(k.character);
        if (code <= 0 || code > 255) return false;
        out = character(static_cast<unsigned>(code));
        return true;
    }
    // Ctrl-Break comes as the console's break event (windowskeyboard), not as this record.
    if (v == vk::cancel) return false;
    if (v == vk::shift || v == vk::control || v == vk::menu || v == vk::capslock ||
        v == vk::numlock || v == vk::scrolllock || v == vk::pause || v == vk::leftwin ||
        v == vk::rightwin || v == vk::apps || (v >= vk::lshift && v <= vk::rmenu))
        return false;
    const bool alt = (k.state & (consolestate::leftalt | consolestate::rightalt)) != 0;
    const bool ctrl = (k.state & (consolestate::leftctrl | consolestate::rightctrl)) != 0;
    const bool shift = (k.state & consolestate::shift) != 0;
    // AltGr comes as right Alt with left Ctrl: the layout's character, not an Alt key.
    const bool altgr = (k.state & consolestate::rightalt) != 0 &&
                       (k.state & consolestate::leftctrl) != 0 && k.character >= 32;

    if (v >= vk::f1 && v <= vk::f10) {
        unsigned n = v - vk::f1;
        unsigned base = alt ? 104 : ctrl ? 94 : shift ? 84 : scan::f1;
        out = special(base + n);
        return true;
    }
    if (v == vk::f11 || v == vk::f12) {
        unsigned n = v - vk::f11;
        unsigned base = alt ? 139 : ctrl ? 137 : shift ? 135 : scan::f11;
        out = special(base + n);
        return true;
    }
    for (const editcodes& e : editkeys) {
        if (e.key != v) continue;
        // A keypad digit typed with Num Lock on is a character, not an editing key.
        if (k.character >= '0' && k.character <= '9' && !alt && !ctrl) {
            out = character(static_cast<unsigned>(k.character));
            return true;
        }
        if (v == vk::del && k.character == '.' && !alt && !ctrl) {
            out = character('.');
            return true;
        }
        std::uint8_t code = alt ? e.alt : ctrl ? e.ctrl : e.plain;
        if (code == 0) return false;
        out = special(code);
        return true;
    }
    if (alt && !altgr) {
        // Alt with a letter or a digit is the key's scan code; the PC has no Alt form of
        // the others.
        char32_t base = v >= 'A' && v <= 'Z' ? v : v >= '0' && v <= '9' ? v : 0;
        if (unsigned code = base != 0 ? scan::withalt(base) : 0; code != 0) {
            out = special(code);
            return true;
        }
        if (v == vk::escape) return false;
        if (v == vk::enter || v == vk::backspace || v == vk::tab) return false;
    }
    switch (v) {
    case vk::escape: out = character(ctl::escape); return true;
    case vk::enter: out = character(ctrl ? ctl::linefeed : ctl::enter); return true;
    case vk::backspace: out = character(ctrl ? ctl::del : ctl::backspace); return true;
    case vk::tab:
        if (ctrl) return false;
        out = shift ? special(scan::shifttab) : character(ctl::tab);
        return true;
    default: break;
    }
    // Ctrl with a letter is its control code even where the layout made no character of it.
    if (ctrl && !altgr && v >= 'A' && v <= 'Z') {
        out = character(v - 'A' + 1);
        return true;
    }
    if (ctrl && !altgr && v == '2') {  // Ctrl-2 (Ctrl-@): the NUL character
        out = special(scan::ctrlat);
        return true;
    }
    if (k.character == 0) return false;
    int code = cp437fromunicode(k.character);
    if (code <= 0 || code > 255) return false;
    out = character(static_cast<unsigned>(code));
    return true;
}
