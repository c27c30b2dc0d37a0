// The prompted line input on the simulated machine: editing keys, the echo over wrapping
// and scrolling rows, the answers asked again, the warning sound and the break.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "base/keycodes.h"
#include "console/lineinput.h"
#include "parno/description.h"
#include "tests/support/simpc.h"

namespace {

// One step of typing: ordinary characters, or a special key.
struct key {
    std::string typed;
    // A negative code marks a step of ordinary characters; press looks at this field first, so a
    // step with a scan code never has its string typed.
    int scancode = -1;
    // The constructors are implicit on purpose of use: a braced list such as {"abc", scan::left,
    // "X"} mixes strings and scan codes and still becomes one keys value.
    key(const char* s) : typed(s) {}
    key(std::string s) : typed(std::move(s)) {}
    key(scan::code s) : scancode(s) {}
};

using keys = std::vector<key>;

// Repeating one key moves the cursor a known way: a hundred scan::left after a hundred characters
// bring it back to the first of them.
keys times(int n, key k) { return keys(static_cast<std::size_t>(n), k); }

// The left list is taken by value and extended, so neither operand changes and sums can be
// chained, as in an entry, its cursor moves and a last key.
keys operator+(keys a, const keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The console of the simulated PC, set up, and the keys of a test typed on it.
struct machine : simpc {
    machine() : simpc(parnodescription) {}
    console& c = s.con;
    // Only queues the keys. The input function reads them when it runs, so a test presses
    // everything first, Enter included, or leaves the rest to a script step.
    void press(const keys& ks) {
        for (const auto& one : ks) {
            if (one.scancode >= 0)
                keyboard.special(static_cast<std::uint8_t>(one.scancode));
            else
                keyboard.type(one.typed);
        }
    }
    std::string row(int r) { return rowtext(c.image(), r); }
    // Writes without a line end, so that a mark can be put on row 25: a line end there would
    // scroll rows 1 to 24 and shift the marks set before.
    void put(int r, const std::string& line) {
        placecursor(c, r, 1);
        writetext(c, line, false);
    }
};

// The text may have at most 80 characters: for a longer one the unsigned difference wraps round
// and the string of blanks cannot be made.
std::string pad(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// Letters that tell every position of a long entry apart.
std::string pattern(int n) {
    std::string p;
    // The step 7 has no common factor with 26, so the letters run A, H, O, V, C and on, and one
    // comes back only after 26 places. A character lost, doubled or moved by fewer places
    // therefore changes the text.
    for (int i = 0; i < n; ++i) p += static_cast<char>('A' + (i * 7) % 26);
    return p;
}

// Builds the text of a whole screen from the few rows that matter. Rows are numbered from 1 to 25
// and those not named are blank, so comparing with it also finds stray characters left anywhere
// else.
std::string screen(std::initializer_list<std::pair<int, std::string>> rows) {
    std::vector<std::string> lines(25, pad(""));
    for (const auto& [r, s] : rows) lines[static_cast<std::size_t>(r - 1)] = pad(s);
    std::string all;
    // Line breaks stand between the rows and none follows the last, which makes 25 * 80 + 24 =
    // 2024 characters, the form screentext is compared in.
    for (std::size_t i = 0; i < lines.size(); ++i) all += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return all;
}

// One edited entry. The keys are given without the final Enter, which the test adds; value and
// shown are separate because leading blanks and code 7 make the returned text differ from the
// cells.
struct editcase {
    const char* what;
    keys typed;
    text value;
    std::string shown;  // the entry on row 5 after "name? "
};

TEST(LineInput, EditingKeys) {
    // The prompt fills columns 1 to 6, so the entry starts in column 7, and tabs go to stops at 9
    // and 17. After "ab" the cursor is in column 9 and a tab gives eight blanks; at the start it
    // gives two. Code 7 takes no cell but is still one position for the arrows: from the end of a,
    // 7, b, c three lefts reach the 7, which a typed character then replaces.
    const editcase cases[] = {
        {"plain", {"abc"}, "abc", "abc"},
        {"overwrite", {"abc", scan::left, scan::left, "X"}, "aXc", "aXc"},
        {"insert", {"abc", scan::left, scan::left, scan::ins, "X"}, "aXbc", "aXbc"},
        {"ctrl-r inserts", {"abc", scan::left, scan::left, "\x12", "X"}, "aXbc", "aXbc"},
        {"ins twice", {"abc", scan::left, scan::left, scan::ins, scan::ins, "X"}, "aXc", "aXc"},
        {"right ends insert", {"abc", scan::left, scan::left, scan::ins, "X", scan::right, "Y"}, "aXbY", "aXbY"},
        {"left ends insert", {"abc", scan::left, scan::left, scan::left, scan::ins, scan::left, "X"}, "Xbc", "Xbc"},
        {"esc ends insert", {"ab", scan::ins, "\x1b", "xy", scan::left, "Z"}, "xZ", "xZ"},
        {"left stops at the start", {"ab", scan::left, scan::left, scan::left, "X"}, "Xb", "Xb"},
        {"right stops at the end", {"ab", scan::left, scan::right, scan::right, "c"}, "abc", "abc"},
        {"backspace", {"abc", "\b\b", "d"}, "ad", "ad"},
        {"backspace at the start", {"\b", "a", scan::left, "\b"}, "a", "a"},
        {"backspace in the middle", {"abcd", scan::left, "\b"}, "abd", "abd"},
        {"del", {"abcd", scan::left, scan::left, scan::del}, "abd", "abd"},
        {"del at the end", {"ab", scan::del}, "ab", "ab"},
        {"ctrl-end", {"abcd", scan::left, scan::left, scan::left, scan::ctrlend, "Z"}, "aZ", "aZ"},
        {"ctrl-e", {"abcd", scan::left, scan::left, "\x05"}, "ab", "ab"},
        {"end", {"abc", scan::left, scan::left, scan::end, "d"}, "abcd", "abcd"},
        {"ctrl-n", {"abc", scan::left, scan::left, "\x0e", "d"}, "abcd", "abcd"},
        {"enter anywhere", {"abc", scan::left, scan::left}, "abc", "abc"},
        {"esc", {"hello", "\x1b", "hi"}, "hi", "hi"},
        {"esc in the middle", {"hello", scan::left, scan::left, "\x1b", "h"}, "h", "h"},
        {"tab from column 9", {"ab", "\t", "c"}, "ab        c", "ab        c"},
        {"tab from column 7", {"\t", "c"}, "c", "  c"},  // leading blanks are no part of the value
        {"tab overwrites", keys{"abcdef"} + times(6, scan::left) + keys{"\t"}, "cdef", "  cdef"},
        {"tab inserts", {"abc", scan::left, scan::left, scan::left, scan::ins, "\t", "x"}, "xabc", "  xabc"},
        {"refused keys",
         {"a", scan::home, scan::ctrlhome, scan::up, scan::down, scan::ctrlleft, scan::ctrlright, scan::f1, "\n",
          "\x0b\x0c\x1e\x1f\x02\x06", "b"},
         "ab",
         "ab"},
        {"ctrl-pgdn types code 1", {scan::ctrlpgdn, "\x01"}, "\x01\x01", "\x01\x01"},
        {"other control codes are typed", {"\x04\x0f\x1a"}, "\x04\x0f\x1a", "\x04\x0f\x1a"},
        {"high codes", {"\xe9\xff"}, "\xe9\xff", "\xe9\xff"},
        {"code 7 takes no cell", {"a\x07" "b"}, "a\x07" "b", "ab"},
        {"overwrite behind code 7", {"a\x07" "b", scan::left, "c"}, "a\x07" "c", "ac"},
        {"overwrite code 7", {"a\x07" "bc", scan::left, scan::left, scan::left, "x"}, "axbc", "axbc"},
        {"delete code 7", {"a\x07" "bc", scan::left, scan::left, scan::left, scan::del}, "abc", "abc"},
    };
    for (const auto& e : cases) {
        // A new machine for each case, so that no key, mode or text is carried over from the one
        // before.
        machine m;
        placecursor(m.c, 5, 1);
        m.press(e.typed + keys{"\r"});
        EXPECT_EQ(inputtext(m.c, "name"), e.value) << e.what;
        // The whole screen is compared, so cells that a shortened entry should have given back as
        // blanks are checked too.
        EXPECT_EQ(screentext(m.c.image()), screen({{5, "name? " + e.shown}})) << e.what;
        // Enter ends the row wherever the cursor stood within the entry, and the cursor is hidden
        // again once the input returns.
        EXPECT_EQ(m.c.image().row, 6) << e.what;
        EXPECT_EQ(m.c.image().column, 1) << e.what;
        EXPECT_FALSE(m.c.image().cursorshown) << e.what;
    }
}

// The keys typed so far, with no Enter, and the cursor they must leave. The column is 7 plus the
// cells before the cursor: "abc" and one left give 7 + 3 - 1 = 9.
struct cursorcase {
    keys typed;
    cursorshape shape;
    int column;
};

// What the display shows while the input waits for the next key.
TEST(LineInput, CursorWhileWaiting) {
    constexpr auto under = cursorshape::underline;
    constexpr auto half = cursorshape::halfblock;
    // Insert mode, shown by the half block, lasts through typed characters, backspace, del, tab
    // and a refused key. The arrows, end, the two cutting keys, esc and a second ins go back to
    // the underline.
    const cursorcase cases[] = {
        {{}, under, 7},
        {{scan::ins}, half, 7},
        {{"\x12"}, half, 7},
        {{scan::ins, scan::ins}, under, 7},
        {{"abc", scan::left, scan::left}, under, 8},
        {{"abc", scan::left, scan::ins}, half, 9},
        {{scan::ins, "a"}, half, 8},
        {{scan::ins, "ab\b"}, half, 8},
        {{scan::ins, "ab\b", scan::del}, half, 8},
        {{scan::ins, scan::home}, half, 7},
        {{scan::ins, "\t"}, half, 9},
        {{"ab", scan::ins, scan::end}, under, 9},
        {{"ab", scan::ins, "\x0e"}, under, 9},
        {{"ab", scan::ins, scan::ctrlend}, under, 9},
        {{"ab", scan::ins, "\x05"}, under, 9},
        {{"ab", scan::ins, "\x1b"}, under, 7},
        {{"ab", scan::ins, scan::left}, under, 8},
        {{"ab", scan::ins, scan::right}, under, 9},
        {{"a\x07", scan::left}, under, 8},  // before the code 7, which takes no cell
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& e = cases[i];
        machine m;
        placecursor(m.c, 5, 1);
        m.press(e.typed);
        screenimage seen;
        // This step runs when the typed keys are used up and the input is waiting. It copies what
        // the display shows at that moment and then types Enter; without that key inputtext would
        // have nothing to end on.
        m.keyboard.script.push_back([&] {
            seen = m.display.shown;
            m.keyboard.type("\r");
        });
        inputtext(m.c, "name");
        EXPECT_TRUE(seen.cursorshown) << i;
        EXPECT_EQ(seen.shape, e.shape) << i;
        EXPECT_EQ(seen.row, 5) << i;
        EXPECT_EQ(seen.column, e.column) << i;
        EXPECT_FALSE(m.c.image().cursorshown) << i;
        // The display is checked as well as the model: hiding the cursor has to reach the picture
        // shown, not just the console's own state.
        EXPECT_FALSE(m.display.shown.cursorshown) << i;
    }
}

TEST(LineInput, TextAnswers) {
    // An answer with redo set is refused and value is then that of the second answer. A comma
    // outside quotes or text behind a closing quote is refused, while quotes protect a comma and
    // may stay open at the end. Blanks around the answer are dropped.
    struct answercase {
        std::string typed;
        text value;
        bool redo;
    } cases[] = {
        {"  A:REPORT.DOC  ", "A:REPORT.DOC", false},
        {"", "", false},
        {"     ", "", false},
        {"\"a,b\"", "a,b", false},
        {"\"open", "open", false},
        {"a,b", "next", true},
        {"\"a\" b", "next", true},
    };
    for (const auto& e : cases) {
        machine m;
        placecursor(m.c, 3, 1);
        // The second answer is queued only where the first is refused; otherwise it would stay
        // unread in the keyboard.
        m.keyboard.type(e.typed + "\r" + (e.redo ? "next\r" : ""));
        EXPECT_EQ(inputtext(m.c, "name"), e.value) << e.typed;
        // A refused answer stays on its row, the message takes the next one and the prompt is
        // written again below it.
        std::string want = e.redo ? screen({{3, "name? " + e.typed}, {4, "?Redo from start"}, {5, "name? next"}})
                                  : screen({{3, "name? " + e.typed}});
        EXPECT_EQ(screentext(m.c.image()), want) << e.typed;
    }
}

TEST(LineInput, NumberAnswers) {
    enum { none, redo, overflow };
    // In the refused cases the value 7 is the second answer, not something made from the first.
    // Among the others, an empty answer or a lone sign is 0, blanks between digits are skipped,
    // and halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Rounding comes before the
    // range check, so 32767.5 becomes 32768 and overflows. &O17 and &17 are both octal, 8 + 7 =
    // 15.
    struct answercase {
        std::string typed;
        int value;
        int message;
    } cases[] = {
        {"", 0, none},          {"   ", 0, none},        {"-", 0, none},
        {"1 2", 12, none},      {"2.5", 3, none},        {"-2.5", -3, none},
        {"&HFF", 255, none},    {"&O17", 15, none},      {"&17", 15, none},
        {"1E3", 1000, none},    {"1.5D1", 15, none},     {"7%", 7, none},
        {"32767", 32767, none}, {"-32768", -32768, none},
        {"40000", 7, overflow}, {"32767.5", 7, overflow}, {"-32769", 7, overflow},
        {"1E40", 7, overflow},  {"abc", 7, redo},        {"1,2", 7, redo},
        {"12 a", 7, redo},
    };
    for (const auto& e : cases) {
        machine m;
        placecursor(m.c, 3, 1);
        m.keyboard.type(e.typed + "\r" + (e.message != none ? "7\r" : ""));
        EXPECT_EQ(inputinteger(m.c, "number"), e.value) << e.typed;
        std::string want;
        // An overflow writes a line of its own before the request to start again, so the second
        // question stands one row lower, on row 6 and not on row 5.
        if (e.message == none)
            want = screen({{3, "number? " + e.typed}});
        else if (e.message == redo)
            want = screen({{3, "number? " + e.typed}, {4, "?Redo from start"}, {5, "number? 7"}});
        else
            want = screen({{3, "number? " + e.typed},
                           {4, "Overflow"},
                           {5, "?Redo from start"},
                           {6, "number? 7"}});
        EXPECT_EQ(screentext(m.c.image()), want) << e.typed;
        // A refused answer is told in words alone; the warning sound belongs to refused keys.
        EXPECT_TRUE(m.speaker.tones.empty()) << e.typed;
    }
}

// The question of the numbering program, placed in the middle of the screen, asked again
// twice; the prompt comes back in column 1, and nothing leaves the normal attribute.
TEST(LineInput, RedoFromTheCursor) {
    machine m;
    placecursor(m.c, 10, 27);
    // All three answers are queued at once. The first overflows and uses rows 10 to 12, the second
    // is no number and uses rows 13 and 14, and the third is taken on row 15.
    m.keyboard.type("40000\rten\r12\r");
    EXPECT_EQ(inputinteger(m.c, "beginning paragraph number"), 12);
    EXPECT_EQ(screentext(m.c.image()),
              screen({{10, std::string(26, ' ') + "beginning paragraph number? 40000"},
                      {11, "Overflow"},
                      {12, "?Redo from start"},
                      {13, "beginning paragraph number? ten"},
                      {14, "?Redo from start"},
                      {15, "beginning paragraph number? 12"}}));
    // The expected attributes are made from an empty screen: each blank becomes a dot, the sign
    // for the normal attribute, and the line breaks stay.
    std::string normal = screen({});
    for (char& ch : normal)
        if (ch == ' ') ch = '.';
    EXPECT_EQ(attributetext(m.c.image()), normal);
    EXPECT_EQ(m.c.image().row, 16);
    EXPECT_EQ(m.c.image().column, 1);
}

// A prompt that runs over the row end is written without the fit rule; the answer starts
// where it ends.
TEST(LineInput, PromptWrapsAtTheCursor) {
    machine m;
    // Six columns are left from column 75 on, just enough for "prompt", so "? " begins row 8.
    // Under the fit rule the eight characters of "prompt? " would have moved to row 8 together.
    placecursor(m.c, 7, 75);
    m.keyboard.type("x\r");
    EXPECT_EQ(inputtext(m.c, "prompt"), "x");
    EXPECT_EQ(m.row(7), pad(std::string(74, ' ') + "prompt"));
    EXPECT_EQ(m.row(8), pad("? x"));
}

// Checks one warning, two tones of a tick each with no gap between them; at is the index of the
// first.
void expectwarning(const std::vector<tonerecord>& tones, std::size_t at, const char* what) {
    // The argument counts 32nds of a tick, so 32 is one whole tick.
    const std::int64_t tick = nanosecondspertick32(32);
    // Guards the two indexes below. A failed ASSERT leaves only this function, and the calling
    // test goes on.
    ASSERT_GE(tones.size(), at + 2) << what;
    EXPECT_EQ(tones[at].hz, 1000) << what;
    EXPECT_EQ(tones[at].duration, tick) << what;
    EXPECT_EQ(tones[at + 1].hz, 500) << what;
    EXPECT_EQ(tones[at + 1].duration, tick) << what;
    EXPECT_EQ(tones[at + 1].start, tones[at].start + tick) << what;
}

TEST(LineInput, WarningSound) {
    // An entry holds at most 255 characters, and this one is just full.
    const std::string full = pattern(255);
    // No row has more than one refused key, since a warning asked for while another sounds is left
    // out and the count could fall short. For the tabs, prompt and 250 characters end in column 16
    // of their row; the tab from 17 to 25 would need eight blanks, 258 in all, and is refused
    // whole. With 246 characters it goes from 13 to 17, four blanks, and fits.
    struct warncase {
        const char* what;
        keys typed;
        text value;
        int warnings;
    } cases[] = {
        {"refused special key", {"a", scan::home, "b"}, "ab", 1},
        {"refused control code", {"\x1e"}, "", 1},
        {"unknown special key", {scan::f1}, "", 1},
        {"256th character", {full, "x"}, full, 1},
        {"insert into a full line", {full, scan::left, scan::ins, "x"}, full, 1},
        {"overwrite in a full line", {full, scan::left, "x"}, full.substr(0, 254) + "x", 0},
        {"tab reaching 255", {pattern(250), "\t", "x"}, pattern(250) + "x", 1},
        {"tab below 255", {pattern(246), "\t", "x"}, pattern(246) + "    x", 0},
        {"typing up to 255", {full}, full, 0},
    };
    for (const auto& e : cases) {
        machine m;
        placecursor(m.c, 1, 1);
        m.press(e.typed + keys{"\r"});
        EXPECT_EQ(inputtext(m.c, "name"), e.value) << e.what;
        // Each warning is two tones, so the count also shows that no beep or further warning was
        // added.
        ASSERT_EQ(m.speaker.tones.size(), static_cast<std::size_t>(2 * e.warnings)) << e.what;
        if (e.warnings > 0) expectwarning(m.speaker.tones, 0, e.what);
    }
}

// Code 7 is echoed by the writing rule: a beep and no cell.
TEST(LineInput, BellBeeps) {
    machine m;
    placecursor(m.c, 1, 1);
    m.keyboard.type("a\x07\r");
    EXPECT_EQ(inputtext(m.c, "name"), "a\x07");
    ASSERT_EQ(m.speaker.tones.size(), 1u);
    EXPECT_EQ(m.speaker.tones[0].hz, 800);
    // Four ticks at 800 hertz is the console's beep, which sets it apart from the warning of 1000
    // and 500 hertz.
    EXPECT_EQ(m.speaker.tones[0].duration, nanosecondspertick32(4 * 32));
}

TEST(LineInput, BreakEnds) {
    // Both ways to break must look the same to the caller: the character 3 typed by itself, and
    // Ctrl-Break, which also puts a 0 0 key behind the 3.
    for (bool ctrlbreak : {false, true}) {
        machine m;
        placecursor(m.c, 5, 1);
        m.press({"abc", scan::left, scan::left});
        if (ctrlbreak)
            m.keyboard.ctrlbreak();
        else
            m.keyboard.type("\x03");
        m.keyboard.type("z");  // typed after the break: it waits for whoever reads next
        EXPECT_THROW(inputtext(m.c, "name"), breakend) << ctrlbreak;
        // The cursor stood in the middle of the entry, yet the entry stays whole and the message
        // goes on the row below. No line end follows it, hence column 7 after the six characters.
        EXPECT_EQ(screentext(m.c.image()), screen({{5, "name? abc"}, {6, "*Break"}})) << ctrlbreak;
        EXPECT_EQ(m.c.image().row, 6);
        EXPECT_EQ(m.c.image().column, 7);
        EXPECT_FALSE(m.c.image().cursorshown);
        // The input has to take the 0 0 of Ctrl-Break out of the keyboard but leave what was typed
        // after it, so the next key read is the z.
        EXPECT_EQ(readkey(m.c), "z") << ctrlbreak;  // no 0 0 left over from Ctrl-Break
    }
    machine m;
    placecursor(m.c, 5, 1);
    m.keyboard.ctrlbreak();
    // The break also passes out through the number input and is not treated as an answer to ask
    // for again.
    EXPECT_THROW(inputinteger(m.c, "number"), breakend);
    EXPECT_EQ(m.row(6), pad("*Break"));
}

// Marks on rows 1, 23 and 25 show how the screen moved.
void markrows(machine& m) {
    // Two neighbouring marks at the top count the scrolls: after one, "row two" stands on row 1,
    // and after two both are gone.
    m.put(1, "row one");
    m.put(2, "row two");
    m.put(23, "row twentythree");
    m.put(25, "row twentyfive");
}

TEST(LineInput, LongEntryScrollsFromRow24) {
    machine m;
    markrows(m);
    placecursor(m.c, 24, 1);
    // The prompt takes three cells, so 77 characters fit on the first row and 23 go on to the
    // second.
    const std::string p = pattern(100);
    m.keyboard.type(p + "\r");
    EXPECT_EQ(inputtext(m.c, "p"), p);
    // One scroll when the entry ran over the end of row 24, one for the line end.
    EXPECT_EQ(screentext(m.c.image()), screen({{21, "row twentythree"},
                                             {22, "p? " + p.substr(0, 77)},
                                             {23, p.substr(77)},
                                             {25, "row twentyfive"}}));
    EXPECT_EQ(m.c.image().row, 24);
    EXPECT_EQ(m.c.image().column, 1);
}

// An entry in insert mode that scrolls the screen: the value taken, the screen and cursor
// just before the last keys, and the screen once the entry is taken, the cursor then at
// the start of row 24.
struct scrolledentry {
    // The seen fields hold the moment before the last keys and the after field the end; an entry
    // may scroll once between them.
    text value;
    std::string seen;
    int seenrow;
    int seencolumn;
    std::string after;
};

// Runs one entry in two parts: typed is read first, the picture is taken while the input waits,
// and then last is pressed. The typed keys must leave insert mode on, since the half block is
// expected, and last must end with Enter, or the input does not return.
void entryscrolls(int startrow, const keys& typed, const keys& last, const scrolledentry& want) {
    machine m;
    markrows(m);
    placecursor(m.c, startrow, 1);
    m.press(typed);
    screenimage seen;
    m.keyboard.script.push_back([&] {
        seen = m.display.shown;
        m.press(last);
    });
    EXPECT_EQ(inputtext(m.c, "p"), want.value);
    EXPECT_EQ(screentext(seen), want.seen);
    EXPECT_EQ(seen.row, want.seenrow);
    EXPECT_EQ(seen.column, want.seencolumn);
    EXPECT_EQ(seen.shape, cursorshape::halfblock);
    EXPECT_EQ(screentext(m.c.image()), want.after);
    EXPECT_EQ(m.c.image().row, 24);
    EXPECT_EQ(m.c.image().column, 1);
}

// Row 25 never moves: an entry begun there goes on in row 24, and an insertion at its
// start is carried over from row 25 to row 24.
TEST(LineInput, LongEntryFromRow25) {
    const std::string p = pattern(100);
    // With the Z inserted, row 25 holds the prompt, the Z and 76 characters, and the other 24
    // stand on row 24. Running over the end of row 25 scrolled the rows above once; the Enter on
    // row 24 scrolls them again, so the 24 characters end on row 23 while row 25 keeps its text.
    entryscrolls(25, keys{p} + times(100, scan::left) + keys{scan::ins, "Z"}, {"\r"},
                 {"Z" + p,
                  screen({{1, "row two"}, {22, "row twentythree"}, {24, p.substr(76)}, {25, "p? Z" + p.substr(0, 76)}}),
                  25, 5, screen({{21, "row twentythree"}, {23, p.substr(76)}, {25, "p? Z" + p.substr(0, 76)}})});
}

// An insertion that pushes the text over the end of row 24 scrolls the screen; the edit
// goes on where the entry now stands.
TEST(LineInput, InsertionScrolls) {
    // Prompt and text take 3 + 76 = 79 cells, one short of the row, so nothing has scrolled yet.
    // The Z fills column 80 and the screen moves up: the entry is now on row 23 with the cursor
    // behind the Z in column 5. The end key then leads to row 24, where the y is written, and
    // Enter scrolls once more.
    const std::string p = pattern(76);
    entryscrolls(24, keys{p} + times(76, scan::left) + keys{scan::ins, "Z"}, {scan::end, "y", "\r"},
                 {"Z" + p + "y",
                  screen({{1, "row two"}, {22, "row twentythree"}, {23, "p? Z" + p}, {25, "row twentyfive"}}), 23, 5,
                  screen({{21, "row twentythree"}, {22, "p? Z" + p}, {23, "y"}, {25, "row twentyfive"}})});
}

TEST(LineInput, DeletionsAcrossRows) {
    const std::string p = pattern(100);
    struct rowcase {
        const char* what;
        int startrow;
        keys typed;
        text value;
        std::initializer_list<std::pair<int, std::string>> rows;
    } cases[] = {
        {"del at the start", 5, keys{p} + times(100, scan::left) + keys{scan::del}, p.substr(1),
         {{5, "p? " + p.substr(1, 77)}, {6, p.substr(78)}}},
        {"backspace in the second row", 5, keys{p} + times(10, scan::left) + keys{"\b"},
         p.substr(0, 89) + p.substr(90),
         {{5, "p? " + p.substr(0, 77)}, {6, p.substr(77, 12) + p.substr(90)}}},
        {"ctrl-end in the first row", 5, keys{p} + times(90, scan::left) + keys{scan::ctrlend},
         p.substr(0, 10), {{5, "p? " + p.substr(0, 10)}}},
        {"esc", 5, keys{p, "\x1b", "hi"}, "hi", {{5, "p? hi"}}},
        {"esc after a scroll", 24, keys{p, "\x1b", "hi"}, "hi", {{23, "p? hi"}}},
        {"entry ending in column 80", 5, keys{p.substr(0, 77)}, p.substr(0, 77),
         {{5, "p? " + p.substr(0, 77)}}},
    };
    for (const auto& e : cases) {
        machine m;
        placecursor(m.c, e.startrow, 1);
        m.press(e.typed + keys{"\r"});
        EXPECT_EQ(inputtext(m.c, "p"), e.value) << e.what;
        // Only the rows named may hold text, so what remains of a longer entry on a following row
        // fails here.
        EXPECT_EQ(screentext(m.c.image()), screen(e.rows)) << e.what;
    }
    // The line end comes behind the whole text, so a text that filled its row leaves the
    // next row empty, as writing it by the rules with a line end does.
    machine m;
    placecursor(m.c, 5, 1);
    m.keyboard.type(p.substr(0, 77) + "\r");
    inputtext(m.c, "p");
    // The 77 characters end in column 80 and have already moved the cursor to row 6; the line end
    // of Enter then takes it to row 7.
    EXPECT_EQ(m.c.image().row, 7);
}

}  // namespace
