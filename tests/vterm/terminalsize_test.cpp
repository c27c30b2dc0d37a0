// The terminal a newcomer has, with the real parno in a pseudo-terminal: too small at the
// start (asked to grow, the notice left by Ctrl-C), larger than the screen (the screen in
// its middle), and the cursor's shape given back at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/expectedscreens.h"
#include "tests/vterm/answers.h"
#include "tests/vterm/vtermsession.h"

namespace {

using sizes = std::vector<std::pair<int, int>>;

std::string title() { return screentextof(titlescreen(parnodescription)); }

// The 80x25 screen text in the middle of a terminal of rows x columns, the rest blank.
std::string centred(const std::string& screen, int rows, int columns) {
    int top = (rows - 25) / 2;
    std::string left(static_cast<std::size_t>((columns - 80) / 2), ' ');
    std::vector<std::string> lines(static_cast<std::size_t>(rows));
    std::istringstream in(screen);
    std::string line;
    for (int r = top; std::getline(in, line); ++r)
        lines[static_cast<std::size_t>(r)] = line.empty() ? "" : left + line;
    std::string out;
    for (std::size_t r = 0; r < lines.size(); ++r) out += (r == 0 ? "" : "\n") + lines[r];
    return out;
}

// Too small, and a terminal that does not grant the request: the notice says how to go on
// and how to leave, Ctrl-C leaves (as the interrupt signal would), and the size the
// terminal had is asked back.
TEST(TerminalSize, CtrlCLeavesTheNotice) {
    struct sizecase {
        int rows, columns;
        sizes asked;  // to grow, then back
    };
    const sizecase cases[] = {
        {23, 80, {{25, 80}, {23, 80}}},
        {24, 79, {{25, 80}, {24, 79}}},
        {25, 79, {{25, 80}, {25, 79}}},
        {40, 60, {{40, 80}, {40, 60}}},
    };
    for (const sizecase& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        vtermsession s(PARNO, {}, c.rows, c.columns);
        ASSERT_TRUE(s.waitfortext("Please make it larger.\n\nIt goes on as soon as it is;\n"
                                  "Ctrl-C leaves it."))
            << s.screentext();
        s.type("x\r");  // other keys stay dropped
        ASSERT_TRUE(s.waitforkeystaken());
        EXPECT_FALSE(s.ended());
        s.type("\x03");
        endedwith(s, 130);
        EXPECT_EQ(s.sizerequests(), c.asked);
    }
}

// A terminal that grants the request: the program draws its whole screen once granted, takes
// keys as ever, and the old size is asked back at the end, also when it crashes.
TEST(TerminalSize, GrantedRequestShowsTheScreen) {
    for (int sig : {SIGTERM, SIGABRT}) {
        SCOPED_TRACE(strsignal(sig));
        vtermsession s(PARNO, {}, 24, 80);
        s.grantsize = true;
        ASSERT_TRUE(s.waitforscreen(title())) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitforscreen(screentextof(namequestion(parnodescription, "")))) << s.screentext();
        s.signal(sig);
        endedwith(s, 128 + sig);
        EXPECT_EQ(s.killedby(), sig == SIGABRT ? sig : 0);
        EXPECT_EQ(s.sizerequests(), (sizes{{25, 80}, {24, 80}}));
    }
}

// A larger terminal shows the screen in its middle and follows each resize; one large
// enough is asked nothing.
TEST(TerminalSize, LargerTerminalShowsTheScreenCentred) {
    vtermsession s(PARNO, {}, 43, 132);
    ASSERT_TRUE(s.waitforscreen(centred(title(), 43, 132))) << s.screentext();
    for (auto [rows, columns] : sizes{{30, 101}, {25, 80}, {26, 81}, {43, 132}}) {
        s.resize(rows, columns);
        EXPECT_TRUE(s.waitforscreen(centred(title(), rows, columns)))
            << columns << "x" << rows << ":\n" << s.screentext();
    }
    s.type("x");
    std::string question = screentextof(namequestion(parnodescription, ""));
    ASSERT_TRUE(s.waitforscreen(centred(question, 43, 132))) << s.screentext();
    // The cursor stands where the answer goes: row 12, column 40 of the screen.
    EXPECT_TRUE(s.waitfor([&] { return s.cursorrow() == 9 + 12 && s.cursorcolumn() == 26 + 40; }))
        << s.cursorrow() << "," << s.cursorcolumn();
    s.signal(SIGTERM);
    endedwith(s, 128 + SIGTERM);
    EXPECT_TRUE(s.sizerequests().empty());
}

// At the end the cursor gets the terminal's default shape (style 0) where the program
// shaped it, and nothing where it did not: never a fixed shape of the program's choosing.
TEST(TerminalSize, CursorShapeGivenBackAtExit) {
    struct shapecase {
        const char* name;
        int rows;
        bool shaped;  // the program has shown (and shaped) the cursor
    };
    const shapecase cases[] = {{"left at the notice, the cursor never shown", 23, false},
                               {"ended at the file name question", 25, true}};
    for (const shapecase& c : cases) {
        SCOPED_TRACE(c.name);
        vtermsession s(PARNO, {}, c.rows, 80);
        if (c.shaped) {
            ASSERT_TRUE(s.waitforscreen(title())) << s.screentext();
            s.type("x");
            ASSERT_TRUE(s.waitfor([&] { return s.cursorvisible(); })) << s.screentext();
            s.signal(SIGTERM);
            endedwith(s, 128 + SIGTERM);
        } else {
            ASSERT_TRUE(s.waitfortext("Ctrl-C leaves it.")) << s.screentext();
            s.type("\x03");
            endedwith(s, 130);
        }
        // The cursor styles sent (ESC [ n SP q), in order.
        std::vector<std::string> styles;
        const std::string& out = s.written();
        const std::regex style("\x1b\\[([0-9]*) q");
        std::smatch m;
        for (auto at = out.cbegin(); std::regex_search(at, out.cend(), m, style); at = m[0].second)
            styles.push_back(m[1]);
        if (c.shaped) {
            ASSERT_GE(styles.size(), 2u);
            EXPECT_EQ(styles.back(), "0");
            EXPECT_EQ(std::count(styles.begin(), styles.end(), "0"), 1);
        } else {
            EXPECT_TRUE(styles.empty()) << styles.front();
        }
    }
}

}  // namespace
