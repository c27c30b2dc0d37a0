// The terminal key decoder: characters, curses key codes and escape sequences against the
// PC keys they must give, with the Esc timing of a real terminal.
#include <curses.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/keydecode.h"

namespace {

// The codes a terminal might bind to the names only terminfo knows.
const std::map<std::string, int> faketerminfo = {
    {"kLFT5", 600}, {"kRIT5", 601}, {"kEND5", 602},
    {"kNXT5", 603}, {"kHOM5", 604}, {"kPRV5", 605},
};

// Plays the terminfo lookup that makekeytable asks for key codes. A name missing from the map
// gives 0, the answer for a key the terminal does not have. "kLFT5" gives 600, so the table test
// can feed key(600) and expect Ctrl-Left, 0/115.
int fakelookup(const char* name) {
    auto it = faketerminfo.find(name);
    return it == faketerminfo.end() ? 0 : it->second;
}

// One input as curses hands it over. iskey keeps key codes and characters apart, since the same
// number can occur as either.
struct step {
    bool iskey;
    std::uint32_t value;
    int ms = 0;  // milliseconds after the step before
};

// With the default of 0 ms an input arrives at the same instant as the one before, so an Esc
// sequence written without times is never cut by the delay.
step ch(std::uint32_t v, int ms = 0) { return {false, v, ms}; }
step key(std::uint32_t v, int ms = 0) { return {true, v, ms}; }

// Keys as text: "97" for a character, "0/59" for a special key, "brk" for Ctrl-Break.
std::string decode(const std::vector<step>& steps) {
    keydecoder d(makekeytable(fakelookup));
    std::vector<pckey> out;
    // Nanoseconds. The clock starts well away from 0, because 0 is what deadline() gives when
    // nothing is pending.
    std::int64_t now = 1000000000;
    for (const step& s : steps) {
        // The LL makes the product 64 bits wide; in a 32-bit int it would overflow from 2148 ms
        // on.
        now += s.ms * 1000000LL;
        // expire is not called between steps, so feed itself must notice that a pending Esc is out
        // of time: 27 and then 'a' 30 ms later has to give "27 97", not an Alt key.
        d.feed(terminalinput{s.iskey, s.value}, now, out);
    }
    // Without this a lone Esc would stay pending and never reach out.
    d.expire(now + 100000000, out);  // long after the last input
    std::string t;
    for (const pckey& k : out) {
        if (!t.empty()) t += ' ';
        // The flag is tested first, so a break reads "brk" whatever its ch and scan hold.
        if (k.ctrlbreak)
            t += "brk";
        else if (k.ch == 0)
            t += "0/" + std::to_string(k.scan);
        else
            t += std::to_string(k.ch);
    }
    return t;
}

// decode builds a new decoder for each case, so nothing pending leaks from one case into the next.
struct keycase {
    const char* name;
    std::vector<step> steps;
    const char* keys;
};

// Alt keys give scan codes that count along a keyboard row: q is 16 and p, nine keys on, 25; a to
// l is 30 to 38, z to m 44 to 50. Where input must be dropped, most cases end with a plain
// character, which shows that the decoder neither swallowed it nor stayed inside the sequence.
TEST(KeyDecode, Table) {
    const std::vector<keycase> cases = {
        {"letters, digit, blank", {ch('a'), ch('Z'), ch('7'), ch(' ')}, "97 90 55 32"},
        {"enter three ways", {ch(13), ch(10), key(KEY_ENTER)}, "13 13 13"},
        {"backspace three ways", {ch(127), ch(8), key(KEY_BACKSPACE)}, "8 8 8"},
        {"tab, ctrl letters, ctrl-c is a character", {ch(9), ch(1), ch(26), ch(3)}, "9 1 26 3"},
        {"break key", {key(KEY_BREAK)}, "brk"},
        {"ctrl-@", {ch(0)}, "0/3"},
        {"code page 437 letters and glyphs", {ch(0xE9), ch(0x2591), ch(0x263A), ch(0xA0)}, "130 176 1 255"},
        {"no code page 437 form is dropped", {ch(0x20AC), ch('x')}, "120"},
        {"function keys",
         {key(KEY_F(1)), key(KEY_F(2)), key(KEY_F(3)), key(KEY_F(4)), key(KEY_F(5)), key(KEY_F(6)),
          key(KEY_F(7)), key(KEY_F(8)), key(KEY_F(9)), key(KEY_F(10)), key(KEY_F(11)), key(KEY_F(12))},
         "0/59 0/60 0/61 0/62 0/63 0/64 0/65 0/66 0/67 0/68 0/133 0/134"},
        {"cursor keys",
         {key(KEY_HOME), key(KEY_UP), key(KEY_PPAGE), key(KEY_LEFT), key(KEY_RIGHT), key(KEY_END),
          key(KEY_DOWN), key(KEY_NPAGE), key(KEY_IC), key(KEY_DC)},
         "0/71 0/72 0/73 0/75 0/77 0/79 0/80 0/81 0/82 0/83"},
        {"ctrl forms by terminfo name",
         {key(600), key(601), key(602), key(603), key(604), key(605)},
         "0/115 0/116 0/117 0/118 0/119 0/132"},
        {"alt letters, each keyboard row's ends",
         {ch(27), ch('q'), ch(27), ch('P'), ch(27), ch('a'), ch(27), ch('L'), ch(27), ch('z'), ch(27),
          ch('m')},
         "0/16 0/25 0/30 0/38 0/44 0/50"},
        {"alt digits", {ch(27), ch('1'), ch(27), ch('9'), ch(27), ch('0')}, "0/120 0/128 0/129"},
        {"lone esc", {ch(27)}, "27"},
        {"esc, then a letter too late", {ch(27), ch('a', 30)}, "27 97"},
        {"esc esc", {ch(27), ch(27)}, "27 27"},
        {"esc before a special key", {ch(27), key(KEY_LEFT)}, "27 0/75"},
        {"esc before a blank", {ch(27), ch(' ')}, "27 32"},
        {"esc O alone is alt-o", {ch(27), ch('O')}, "0/24"},
        {"unknown control sequence keeps the next key",
         {ch(27), ch('['), ch('1'), ch(';'), ch('9'), ch('X'), ch('b')}, "98"},
        {"unknown SS3 sequence keeps the next key", {ch(27), ch('O'), ch('x'), ch('b')}, "98"},
        {"unfinished sequence given up in time", {ch(27), ch('['), ch('1'), ch('b', 30)}, "98"},
        {"sequence broken by enter", {ch(27), ch('['), ch(13)}, "13"},
        {"unknown key code keeps the next key", {key(9999), key(KEY_F(20)), ch('c')}, "99"},
    };
    for (const keycase& c : cases) EXPECT_EQ(decode(c.steps), c.keys) << c.name;
}

// The editing keys in the forms terminals send whatever TERM says, as the characters
// curses passes on when its terminfo entry does not know the sequence.
std::vector<step> typed(const std::string& bytes) {
    std::vector<step> steps;
    // The cast keeps a byte above 127 from being sign-extended into a huge character value where
    // char is signed.
    for (char b : bytes) steps.push_back(ch(static_cast<unsigned char>(b)));
    return steps;
}

// The number after the semicolon is 1 plus the modifiers: shift 1, alt 2, ctrl 4. So "1;6D" is 1 +
// 1 + 4, Ctrl-Shift-Left, and gives the Ctrl-Left code 115, while "1;2H" is plain Home, 71. Gaps
// of 10 ms keep a sequence together; one of 30 ms drops what was begun, and the late '~' stands as
// character 126.
TEST(KeyDecode, EditingKeysInEveryCommonForm) {
    const std::vector<keycase> cases = {
        {"home as vt220, rxvt, xterm and ss3",
         typed("\x1b[1~\x1b[7~\x1b[H\x1bOH"), "0/71 0/71 0/71 0/71"},
        {"end as vt220, rxvt, xterm and ss3",
         typed("\x1b[4~\x1b[8~\x1b[F\x1bOF"), "0/79 0/79 0/79 0/79"},
        {"ins, del, pgup, pgdn", typed("\x1b[2~\x1b[3~\x1b[5~\x1b[6~"), "0/82 0/83 0/73 0/81"},
        {"arrows as csi and ss3", typed("\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOB\x1bOC\x1bOD"),
         "0/72 0/80 0/77 0/75 0/72 0/80 0/77 0/75"},
        {"ctrl forms", typed("\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~\x1b[1;5~\x1b[4;5~"),
         "0/115 0/116 0/119 0/117 0/132 0/118 0/119 0/117"},
        {"shift and alt are dropped, ctrl with them kept",
         typed("\x1b[1;2H\x1b[1;3F\x1b[1;6D\x1b[1;7C"), "0/71 0/79 0/115 0/116"},
        {"ctrl forms the pc lacks are left out",
         typed("\x1b[1;5A\x1b[3;5~x"), "120"},
        {"other numbers and private sequences are left out",
         typed("\x1b[9~\x1b[200~\x1b[?1H\x1b[2H\x1b[1;5;3Hx"), "120"},
        {"a form spread over reads", {ch(27), ch('['), ch('4', 10), ch('~', 10), ch('y')}, "0/79 121"},
        {"cut off by the delay, then typed", {ch(27), ch('['), ch('4'), ch('~', 30)}, "126"},
    };
    for (const keycase& c : cases) EXPECT_EQ(decode(c.steps), c.keys) << c.name;
}

// The lookup answers 0 to every name and records it, which proves that the table is built by
// asking for all six Ctrl keys.
TEST(KeyDecode, TerminalWithoutCtrlKeys) {
    std::vector<std::string> asked;
    auto table = makekeytable([&](const char* name) {
        asked.emplace_back(name);
        return 0;
    });
    for (const char* name : {"kLFT5", "kRIT5", "kEND5", "kNXT5", "kHOM5", "kPRV5"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), name), asked.end()) << name;
    keydecoder d(table);
    std::vector<pckey> out;
    // 600 is a Ctrl key only under fakelookup. Here it must add nothing, so the single key in out
    // comes from KEY_LEFT.
    d.feed({true, 600}, 0, out);
    d.feed({true, KEY_LEFT}, 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].scan, 75);
}

// A pending Esc falls due at the time it was fed plus defaultescdelay, and that instant itself
// counts as expired: one nanosecond earlier nothing comes out. Once the Esc is delivered the
// deadline is 0 again.
TEST(KeyDecode, DeadlineFollowsThePending) {
    keydecoder d(makekeytable(fakelookup));
    std::vector<pckey> out;
    EXPECT_EQ(d.deadline(), 0);
    d.feed({false, 27}, 1000, out);
    EXPECT_EQ(d.deadline(), 1000 + defaultescdelay);
    d.expire(1000 + defaultescdelay - 1, out);
    EXPECT_TRUE(out.empty());
    d.expire(1000 + defaultescdelay, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].ch, 27);
    EXPECT_EQ(d.deadline(), 0);
}

}  // namespace
