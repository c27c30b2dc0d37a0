// The real terminal platform end to end: the demo program in a pseudo-terminal, its screen
// read cell by cell, its keys typed as a terminal sends them.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/vterm/vtermsession.h"

namespace {

// The demo up to its question.
struct TermDemo : ::testing::Test {
    vtermsession s{TERMDEMO};
    void SetUp() override { ASSERT_TRUE(s.waitforrow(5, "Type a line:")) << s.screentext(); }
};

TEST_F(TermDemo, ShowsGlyphsReverseAndNoCursor) {
    EXPECT_EQ(s.row(1), "Glyphs: \u263A\u2591\u2588");
    EXPECT_TRUE(s.altscreen());
    EXPECT_FALSE(s.cursorvisible());
    EXPECT_EQ(s.row(3), "REVERSE TEXT");
    for (int c = 1; c <= 12; ++c) EXPECT_TRUE(s.reverse(3, c)) << c;
    EXPECT_FALSE(s.reverse(3, 13));
    EXPECT_FALSE(s.reverse(1, 1));
    // Bright yellow on blue: the terminal's yellow (3) and blue (4), made when first used.
    EXPECT_EQ(s.row(4), "COLOUR");
    EXPECT_EQ(s.colours(4, 1), std::make_pair(3, 4));
    EXPECT_EQ(s.colours(4, 7), std::make_pair(-1, -1));
    EXPECT_EQ(s.colours(3, 1), std::make_pair(-1, -1));
}

TEST_F(TermDemo, EchoesTheLineAndGivesTheTerminalBack) {
    s.type("Hello, w\xC3\xA9rld");  // é is code 130 and shows as é again
    ASSERT_TRUE(s.waitfortext("Type a line: Hello, w\u00E9rld")) << s.screentext();
    s.type("\r");
    ASSERT_TRUE(s.waitfortext("You typed: Hello, w\u00E9rld")) << s.screentext();
    s.type("x");
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_FALSE(s.altscreen());
    EXPECT_TRUE(s.cursorvisible());
}

// Special keys by the sequences of an xterm, the Ctrl forms found through terminfo.
TEST_F(TermDemo, SpecialKeys) {
    struct keycase {
        const char* bytes;
        const char* shown;
    };
    const keycase cases[] = {
        {"\x1bOP", "Key 0/59"},     {"\x1b[24~", "Key 0/134"},  {"\x1bOD", "Key 0/75"},
        {"\x1b[3~", "Key 0/83"},    {"\x1b[1;5D", "Key 0/115"}, {"\x1b[1;5C", "Key 0/116"},
        {"\x1b[1;5F", "Key 0/117"}, {"\x1b[6;5~", "Key 0/118"}, {"\x1b[1;5H", "Key 0/119"},
        {"\x1b[5;5~", "Key 0/132"}, {"\x1bq", "Key 0/16"},      {"\x1b" "5", "Key 0/124"},
    };
    for (const keycase& k : cases) {
        s.type(k.bytes);
        EXPECT_TRUE(s.waitforrow(9, k.shown)) << k.bytes << "\n" << s.screentext();
    }
    // An unknown sequence leaves the key after it alone.
    s.type("\x1b[1;9Xz");
    EXPECT_TRUE(s.waitforrow(5, "Type a line: z")) << s.screentext();
    // A lone Esc is code 27, shown by its PC glyph.
    s.type("\x1b");
    EXPECT_TRUE(s.waitforrow(5, "Type a line: z\u2190")) << s.screentext();
}

TEST_F(TermDemo, CtrlCKeepsThePicture) {
    s.type("ab\x03");
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 1);
    EXPECT_FALSE(s.altscreen());
    EXPECT_TRUE(s.cursorvisible());
    std::string screen = s.screentext();
    EXPECT_NE(screen.find("Glyphs: \u263A\u2591\u2588"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Type a line: ab\n*Break"), std::string::npos) << screen;
}

// A lost terminal ends the program; it does not spin on the dead input.
TEST_F(TermDemo, LostTerminalEnds) {
    s.hangup();
    EXPECT_TRUE(s.waitforexit(3000));
}

TEST_F(TermDemo, SigtermGivesTheTerminalBack) {
    s.signal(SIGTERM);
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 3);
    EXPECT_FALSE(s.altscreen());
    EXPECT_TRUE(s.cursorvisible());
}

// Too small a terminal shows what it needs; once it is large enough the picture comes.
// Keys typed at the notice are dropped: the picture they would answer is not in sight.
TEST(Vterm, TooSmallTerminalWaitsForRoom) {
    vtermsession s{TERMDEMO, {}, 20, 60};
    ASSERT_TRUE(s.waitfortext("at least 80 columns and 24 rows;\nthis one has 60 columns and 20 rows."))
        << s.screentext();
    s.type("ab");
    ASSERT_TRUE(s.waitforkeystaken());
    s.resize(25, 80);
    ASSERT_TRUE(s.waitforrow(5, "Type a line:")) << s.screentext();
    // Keys kept from the notice would stand before these on the line.
    s.type("cd");
    ASSERT_TRUE(s.waitforrow(5, "Type a line: cd")) << s.screentext();
    EXPECT_EQ(s.row(1), "Glyphs: \u263A\u2591\u2588");
    EXPECT_TRUE(s.reverse(3, 1));
    s.resize(23, 80);
    EXPECT_TRUE(s.waitfortext("this one has 80 columns and 23 rows.")) << s.screentext();
    s.signal(SIGTERM);
    EXPECT_TRUE(s.waitforexit());
    EXPECT_FALSE(s.altscreen());
}

// A screen with text on all 25 rows, on a terminal of 24: the notice, until a key (which
// goes no further) shows the screen without its top row, or a resize shows it whole; a
// screen with a blank row again goes without that one. Ctrl-C at the notice ends.
TEST(Vterm, EveryRowInUseOnTwentyFourRows) {
    const std::string notice = "This screen of the program uses all 25 rows,\nand this terminal has 24.";
    std::string lower;  // rows 2 to 25 of the screen, on 24 rows
    for (int r = 2; r <= 25; ++r) lower += (r == 2 ? "" : "\n") + std::string("row ") + std::to_string(r);
    {
        vtermsession s{TERMDEMO, {"rows"}, 24, 80};
        ASSERT_TRUE(s.waitfortext(notice)) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitforscreen(lower)) << s.screentext();
        s.type("k");  // the key the program waits for
        ASSERT_TRUE(s.waitforrow(24, "key k5")) << s.screentext();  // over "row 25"
        EXPECT_EQ(s.row(1), "row 2");
        s.type("k");
        ASSERT_TRUE(s.waitforrow(11, "cleared")) << s.screentext();  // row 12 without the blank top row
        s.resize(25, 80);
        ASSERT_TRUE(s.waitforrow(12, "cleared")) << s.screentext();
        s.type("k");
        EXPECT_TRUE(s.waitforexit());
        EXPECT_EQ(s.exitcode(), 0);
    }
    {
        vtermsession s{TERMDEMO, {"rows"}, 24, 80};
        ASSERT_TRUE(s.waitfortext(notice)) << s.screentext();
        s.resize(25, 80);
        ASSERT_TRUE(s.waitforrow(25, "row 25")) << s.screentext();
        EXPECT_EQ(s.row(1), "row 1");
        s.resize(24, 80);
        ASSERT_TRUE(s.waitfortext(notice)) << s.screentext();
        s.type("\x03");
        EXPECT_TRUE(s.waitforexit());
        EXPECT_EQ(s.exitcode(), 3);  // asked to stop, as by the interrupt signal
        EXPECT_FALSE(s.altscreen());
    }
}

TEST(Vterm, NoTerminal) {
    std::string out, err;
    int status = runwithoutterminal(TERMDEMO, out, err);
    EXPECT_NE(status, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "termdemo: needs a terminal (standard input and output must be a terminal)\n");
}

}  // namespace
