#include "platform/terminal/keydecode.h"

#include <curses.h>  // the key codes only; nothing here talks to a terminal

#include "base/keycodes.h"
#include "platform/cp437.h"

namespace {

pckey character(std::uint8_t ch) { return pckey{ch, 0, false}; }
pckey special(scan::code code) { return pckey{ctl::special, code, false}; }
pckey ctrlbreakkey() { return pckey{0, 0, true}; }

// The editing keys as terminals send them whatever their terminfo entry says: CSI n ~
// (1 and 7 Home, 4 and 8 End, as the VT220, rxvt and the Linux console number them),
// CSI and SS3 with a final letter (H Home, F End, A to D the arrows); a second parameter
// carries the modifiers, of which the PC keeps Ctrl alone. 0 when the PC has no such key.
struct editkey {
    scan::code plain;
    scan::code withctrl;  // 0: the PC has no Ctrl form of the key
};

editkey tildekey(int n) {
    switch (n) {
    case 1: case 7: return {scan::home, scan::ctrlhome};
    case 4: case 8: return {scan::end, scan::ctrlend};
    case 2: return {scan::ins, scan::code{}};
    case 3: return {scan::del, scan::code{}};
    case 5: return {scan::pgup, scan::ctrlpgup};
    case 6: return {scan::pgdn, scan::ctrlpgdn};
    default: return {};
    }
}

editkey letterkey(std::uint32_t final) {
    switch (final) {
    case 'H': return {scan::home, scan::ctrlhome};
    case 'F': return {scan::end, scan::ctrlend};
    case 'A': return {scan::up, scan::code{}};
    case 'B': return {scan::down, scan::code{}};
    case 'C': return {scan::right, scan::ctrlright};
    case 'D': return {scan::left, scan::ctrlleft};
    default: return {};
    }
}

// The key of a finished sequence, by the modifier parameter (1 or none: no modifier; the
// value less one is a mask in which 4 is Ctrl).
void editkeyout(editkey k, int modifier, std::vector<pckey>& out) {
    bool ctrl = modifier > 1 && ((modifier - 1) & 4) != 0;
    scan::code code = ctrl ? k.withctrl : k.plain;
    if (code != 0) out.push_back(special(code));
}

}  // namespace

std::vector<keybinding> makekeytable(const keylookup& lookup) {
    std::vector<keybinding> t = {
        {KEY_HOME, special(scan::home)},    {KEY_UP, special(scan::up)},
        {KEY_PPAGE, special(scan::pgup)},   {KEY_LEFT, special(scan::left)},
        {KEY_RIGHT, special(scan::right)},  {KEY_END, special(scan::end)},
        {KEY_DOWN, special(scan::down)},    {KEY_NPAGE, special(scan::pgdn)},
        {KEY_IC, special(scan::ins)},       {KEY_DC, special(scan::del)},
        {KEY_BTAB, special(scan::shifttab)}, {KEY_F(11), special(scan::f11)},
        {KEY_F(12), special(scan::f12)},
        // The keypad's corners and the names some terminals give Home and End.
        {KEY_A1, special(scan::home)},      {KEY_A3, special(scan::pgup)},
        {KEY_C1, special(scan::end)},       {KEY_C3, special(scan::pgdn)},
        {KEY_FIND, special(scan::home)},    {KEY_SELECT, special(scan::end)},
        // Keys that arrive as codes but are characters on the PC.
        {KEY_BACKSPACE, character(ctl::backspace)}, {KEY_ENTER, character(ctl::enter)},
        {KEY_SUSPEND, character(ctl::ctrlz)},       {KEY_BREAK, ctrlbreakkey()},
    };
    for (int n = 0; n < 10; ++n)
        t.push_back({KEY_F(n + 1), special(static_cast<scan::code>(scan::f1 + n))});

    // Keys that only terminfo names: their codes differ from terminal to terminal.
    struct named {
        const char* name;
        pckey key;
    };
    static const named names[] = {
        {"kLFT5", special(scan::ctrlleft)}, {"kRIT5", special(scan::ctrlright)},
        {"kEND5", special(scan::ctrlend)},  {"kNXT5", special(scan::ctrlpgdn)},
        {"kHOM5", special(scan::ctrlhome)}, {"kPRV5", special(scan::ctrlpgup)},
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
    bool byte = !in.iskey;
    switch (pending) {
    case state::plain:
        break;
    case state::escape:
        pending = state::plain;
        if (byte) {
            if (in.value == '[') {
                startsequence(state::csi, now);
                return;
            }
            if (in.value == 'O') {
                startsequence(state::ss3, now);
                return;
            }
            if (std::uint8_t code = scan::withalt(in.value); code != 0) {
                out.push_back(special(static_cast<scan::code>(code)));
                return;
            }
        }
        out.push_back(character(ctl::escape));  // the Esc was a key of its own
        break;
    case state::csi:
        // A control sequence: parameter and intermediate bytes, then one final byte.
        pending = state::plain;
        if (byte && in.value >= 0x20 && in.value <= 0x3F) {
            parameter(in.value);
            pending = state::csi;
            last = now;
            return;
        }
        if (byte && in.value >= 0x40 && in.value <= 0x7E) {
            finishcsi(in.value, out);
            return;
        }
        break;  // not part of a sequence after all: a key of its own
    case state::ss3:
        pending = state::plain;
        if (byte && in.value >= 0x40 && in.value <= 0x7E) {
            editkeyout(letterkey(in.value), 1, out);
            return;
        }
        out.push_back(special(static_cast<scan::code>(scan::withalt('O'))));
        break;
    }
    if (byte && in.value == ctl::escape) {
        pending = state::escape;
        last = now;
        return;
    }
    plainkey(in, out);
}

void keydecoder::startsequence(state s, std::int64_t now) {
    pending = s;
    last = now;
    params[0] = params[1] = 0;
    count = 0;
    plainparams = true;
}

// Digits and semicolons are the parameters; anything else between (a private marker, an
// intermediate byte) makes a sequence no editing key is sent as.
void keydecoder::parameter(std::uint32_t b) {
    if (b >= '0' && b <= '9') {
        if (count == 0) count = 1;
        int& p = params[count - 1];
        if (p < 1000) p = p * 10 + static_cast<int>(b - '0');
    } else if (b == ';' && count < 2) {
        count = count == 0 ? 2 : count + 1;
    } else {
        plainparams = false;
    }
}

void keydecoder::finishcsi(std::uint32_t final, std::vector<pckey>& out) const {
    if (!plainparams) return;
    if (final == '~') {
        editkeyout(tildekey(params[0]), params[1], out);
    } else if (params[0] <= 1) {
        editkeyout(letterkey(final), params[1], out);
    }
}

void keydecoder::expire(std::int64_t now, std::vector<pckey>& out) {
    if (pending == state::plain || now - last < delay) return;
    if (pending == state::escape) out.push_back(character(ctl::escape));
    if (pending == state::ss3)  // Esc O alone is Alt-O
        out.push_back(special(static_cast<scan::code>(scan::withalt('O'))));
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
    if (v == ctl::linefeed || v == ctl::enter) {
        out.push_back(character(ctl::enter));
    } else if (v == ctl::del) {
        out.push_back(character(ctl::backspace));  // the terminal's Backspace
    } else if (v == 0) {
        out.push_back(special(scan::ctrlat));  // as the PC reports it
    } else if (v < 32) {
        out.push_back(character(static_cast<std::uint8_t>(v)));
    } else if (int code = cp437fromunicode(static_cast<char32_t>(v)); code > 0) {
        out.push_back(character(static_cast<std::uint8_t>(code)));
    }
}
