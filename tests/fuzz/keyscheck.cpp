// The key decoder fed a timed series of any terminal inputs. An escape sequence is one
// editing key or dropped whole, but the input after it that cannot belong to it, or that
// comes after the Esc delay, is decoded as if nothing had come before.
#include <curses.h>  // the key codes only

#include <string>
#include <vector>

#include "base/keycodes.h"
#include "platform/terminal/keydecode.h"
#include "tests/fuzz/checks.h"

namespace {

constexpr std::int64_t escdelay = 25000000;

int lookup(const char* name) {
    static const char* const names[] = {"kLFT5", "kRIT5", "kEND5", "kNXT5", "kHOM5",
                                        "kPRV5", "kpADD", "kpDOT", "kpZRO"};
    for (int i = 0; i < 9; ++i)
        if (std::string(name) == names[i]) return 0x230 + i;
    return 0;
}

const std::vector<keybinding>& table() {
    static const std::vector<keybinding> t = makekeytable(lookup);
    return t;
}

// Characters beyond one byte that a terminal may send: mapped, unmapped, C1 CSI, no
// character at all.
const std::uint32_t wide[] = {0xE9,   0xA0,    0x9B,     0x2591,    0x263A,    0x20AC,
                              0x2500, 0x1F600, 0x10FFFF, 0x110000u, 0xFFFFFFFFu, 0x80};

const char sequencebytes[] = "\x1b[O;0123456789~ABCDHFPQRSamz@\x7f\x7e\x20/?";

// Each input takes two bytes: how it comes (key or character, which kind, how long after
// the input before) and its value.
struct timedinput {
    terminalinput in;
    std::int64_t gap;
};

timedinput readinput(unsigned char how, unsigned char value) {
    static const std::int64_t gaps[] = {0, 1000000, escdelay - 1, escdelay};
    timedinput t{{}, gaps[how & 3]};
    switch ((how >> 2) & 3) {
    case 0:  // a plain byte: Esc, brackets, digits, finals, controls
        t.in.value = value;
        break;
    case 1:  // the bytes that escape sequences are made of
        t.in.value = static_cast<unsigned char>(sequencebytes[value % (sizeof sequencebytes - 1)]);
        break;
    case 2:
        t.in.value = wide[value % (sizeof wide / sizeof wide[0])];
        break;
    default:  // a curses key code, known or not
        t.in.iskey = true;
        t.in.value = 0400u + value + ((how & 16) ? 256u : 0u);
        break;
    }
    return t;
}

std::string keystext(const std::vector<pckey>& keys) {
    std::string t;
    for (const pckey& k : keys)
        t += k.ctrlbreak ? std::string(" brk")
                         : " " + std::to_string(k.ch) + "/" + std::to_string(k.scan);
    return t.empty() ? " nothing" : t;
}

bool endswith(const std::vector<pckey>& all, const std::vector<pckey>& tail) {
    if (tail.size() > all.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const pckey& a = all[all.size() - tail.size() + i];
        const pckey& b = tail[i];
        if (a.ch != b.ch || a.scan != b.scan || a.ctrlbreak != b.ctrlbreak) return false;
    }
    return true;
}

bool isascii(const terminalinput& i, std::uint32_t low, std::uint32_t high) {
    return !i.iskey && i.value >= low && i.value <= high;
}

bool altable(std::uint32_t v) {
    return (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9');
}

// Whether in continues the sequence begun so far (Esc first), by the grammar of escape
// sequences: Esc [ then parameter and intermediate bytes 0x20-0x3F and one final byte
// 0x40-0x7E; Esc O and one final byte; Esc and a letter or digit for Alt.
bool continues(const std::vector<terminalinput>& begun, const terminalinput& in) {
    if (begun.size() == 1) return !in.iskey && (in.value == '[' || in.value == 'O' || altable(in.value));
    if (begun[1].value == '[') return isascii(in, 0x20, 0x7E);
    return isascii(in, 0x40, 0x7E);
}

bool completes(const std::vector<terminalinput>& begun, const terminalinput& in) {
    if (begun.size() == 1) return altable(in.value) && in.value != 'O';
    if (begun[1].value == '[') return isascii(in, 0x40, 0x7E);
    return true;
}

// The keys a finished escape sequence may stand for: the editing keys, plain or with Ctrl.
bool editingkey(const pckey& k) {
    static const std::uint8_t keys[] = {
        scan::home,    scan::end,      scan::up,      scan::down,     scan::left,
        scan::right,   scan::ins,      scan::del,     scan::pgup,     scan::pgdn,
        scan::ctrlhome, scan::ctrlend, scan::ctrlleft, scan::ctrlright, scan::ctrlpgup,
        scan::ctrlpgdn,
    };
    if (k.ctrlbreak || k.ch != 0) return false;
    for (std::uint8_t code : keys)
        if (k.scan == code) return true;
    return false;
}

}  // namespace

std::string checkkeys(std::string_view input) {
    keydecoder d(table(), escdelay);
    std::vector<terminalinput> begun;  // the inputs of the sequence now pending
    std::int64_t now = 1000000000;
    for (std::size_t at = 0; at + 1 < input.size(); at += 2) {
        timedinput t = readinput(static_cast<unsigned char>(input[at]),
                                 static_cast<unsigned char>(input[at + 1]));
        now += t.gap;
        std::int64_t deadline = d.deadline();
        bool pending = deadline != 0;
        if (pending != !begun.empty()) return "the decoder's deadline disagrees with what it was fed";
        if (pending && deadline < now - t.gap) return "a deadline lies before the last input";

        std::vector<pckey> out;
        d.feed(t.in, now, out);
        keydecoder fresh(table(), escdelay);
        std::vector<pckey> alone;
        fresh.feed(t.in, now, alone);

        std::string where = " at input " + std::to_string(at / 2) + ": got" + keystext(out) +
                            ", alone it gives" + keystext(alone);
        bool expired = pending && now >= deadline;
        if (!pending || expired || !continues(begun, t.in)) {
            // Nothing before this input may take it.
            if (!pending && out.size() != alone.size()) return "a key decoded differently" + where;
            if (!endswith(out, alone)) return "an input was taken by the sequence before it" + where;
            if (d.deadline() != fresh.deadline())
                return "an input left the decoder waiting otherwise than alone" + where;
            begun.clear();
            if (d.deadline() != 0) begun.push_back(t.in);
        } else if (completes(begun, t.in)) {
            if (d.deadline() != 0) return "a complete sequence left the decoder waiting" + where;
            if (begun.size() == 1 && out.size() != 1) return "Alt not given" + where;
            if (begun.size() > 1 && !(out.empty() || (out.size() == 1 && editingkey(out[0]))))
                return "a sequence was neither dropped whole nor one editing key" + where;
            begun.clear();
        } else {
            if (!out.empty()) return "an unfinished sequence gave keys" + where;
            if (d.deadline() != now + escdelay) return "an unfinished sequence was not waited for" + where;
            begun.push_back(t.in);
        }
    }
    std::vector<pckey> out;
    d.expire(now + escdelay, out);
    if (d.deadline() != 0) return "a sequence outlived the Esc delay";
    if (out.size() > 1) return "giving up a sequence gave more than one key";
    return {};
}
