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
    ASSERT_TRUE(s.waitfortext("at least 80 columns and 25 rows;\nthis one has 60 columns and 20 rows."))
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
    s.resize(24, 80);
    EXPECT_TRUE(s.waitfortext("this one has 80 columns and 24 rows.")) << s.screentext();
    s.signal(SIGTERM);
    EXPECT_TRUE(s.waitforexit());
    EXPECT_FALSE(s.altscreen());
}

TEST(Vterm, NoTerminal) {
    std::string out, err;
    int status = runwithoutterminal(TERMDEMO, out, err);
    EXPECT_NE(status, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "termdemo: needs a terminal (standard input and output must be a terminal)\n");
}

}  // namespace
