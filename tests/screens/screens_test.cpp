// The title screen, the help pages and the completion screen of both programs, as whole
// screens, with the keys each screen takes, discards or leaves waiting, and the tune.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "screens/completion.h"
#include "screens/titlescreens.h"
#include "parno/description.h"
#include "stripno/description.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/simpc.h"
#include "tests/support/screensnapshot.h"

namespace {

const placed presskey{25, 27, "press any key to continue"};

expectedscreen parnopage1() {
    return screenof({
        {2, 1, "     PARNO is a useful adjunct to WORDSTAR.  It will sequentially number"},
        {3, 1, "recognized paragraphs beginning with whatever number you specify greater than 0"},
        {4, 1, "(default=1) and continuing to the end of your text file or until it reaches"},
        {5, 1, "paragraph number 32768 (whichever comes first).  PARNO defines a paragraph to be"},
        {6, 1, "a \"hard\" carriage return followed by 5 blank spaces, followed by a non-blank"},
        {7, 1, "character."},
        {9, 1, "     PARNO makes a copy of your original text file leaving all special codes,"},
        {10, 1, "spacing, etc the same except for the insertion of a paragraph number, a period,"},
        {11, 1, "and 2 blank spaces at the beginning of each paragraph."},
        {13, 1, "     PARNO will renumber previously numbered paragraphs.  This means that you"},
        {14, 1, "can rearrange the numbered paragraphs in your document, insert paragraphs, etc."},
        {15, 1, "When you run PARNO again, you will get a document with sequentially numbered"},
        {16, 1, "paragraphs."},
        {18, 1, "     You will find PARNO to be a great time saver if you prepare documents that"},
        {19, 1, "require numbered paragraphs.  Numbered paragraphs are also useful as editing"},
        {20, 1, "aids for long documents because you can use WORDSTAR's \"search\" function to"},
        {21, 1, "move directly to the desired paragraph in your document.  When your document is"},
        {22, 1, "in final form, STRIPNO, the companion program to PARNO, can be used to remove"},
        {23, 1, "paragraph numbers."},
        presskey,
    });
}

// Rows 9 to 22 hold the terms of distribution, the payment rows, the contact block and
// the closing appeal; row 24 is written without a line end, so row 1 stays.
expectedscreen parnopage2() {
    return screenof({
        {1, 1, "     PARNO will probably work with other wordprocessing programs in which"},
        {2, 1, "paragraphs end with the carriage return - linefeed sequence used by WORDSTAR."},
        {3, 1, "This program is compatible with DOS versions 1.0 through 2.1."},
        {5, 1, "     WARNING!  You must exit WORDSTAR with the \"X\" rather than the \"R\" command"},
        {6, 1, "to use PARNO.  Exiting with the \"R\" command may lead to a system crash when you"},
        {7, 1, "try to reenter WORDSTAR.  (Not my bug -- it is in the WordStar/DOS interface.)"},
        {9, 1, "     PARNO is free software.  You may copy it, give copies to anyone, and"},
        {10, 1, "change it as you wish.  If you pass on a changed copy, please say so in it,"},
        {11, 1, "so that its users know which version they have.  The program comes with no"},
        {12, 1, "warranty of any kind.  It never writes to your original file, but keep a copy"},
        {13, 1, "of every document you care about all the same."},
        {15, 1, "     No payment is asked for this program, now or later.  If it saves you time,"},
        {16, 1, "pass it on to others who write with WORDSTAR."},
        {18, 32, "questions, faults and changes:"},
        {19, 32, "see the README file that comes"},
        {20, 32, "with the program's source"},
        {22, 1, "     Please keep these terms with every copy that you pass on."},
        {24, 1, "     WORDSTAR is a trademark of MicroPro International, Corp."},
        presskey,
    });
}

expectedscreen stripnopage1() {
    return screenof({
        {3, 5, "STRIPNO is a useful adjunct to WORDSTAR.  It will remove paragraph numbers"},
        {4, 1, "from text files.  The program recognizes numbered paragraphs which fit the"},
        {5, 1, "following criteria:  a) the number must follow a \"hard\" carriage return followed"},
        {6, 1, "by 5 blank spaces.  b) the number itself must be less than 5 digits long and"},
        {7, 1, "followed by a period and 2 blank spaces and then a non-blank character."},
        {9, 1, "     In order for all paragraphs in a document to meet these rigid criteria, it"},
        {10, 1, "would probably be best to have them numbered with the PARNO program rather than"},
        {11, 1, "manually (in which case errors could be introduced)."},
        {13, 1, "     STRIPNO will probably work with other wordprocessing programs in which"},
        {14, 1, "paragraphs end with the carriage return - linefeed sequence used by WORDSTAR."},
        {15, 1, "This program is compatible with DOS versions 1.0 through 2.1."},
        {17, 1, "     WARNING!  You must exit WORDSTAR with the \"X\" rather than the \"R\" command"},
        {18, 1, "to use STRIPNO. Exiting with the \"R\" command may lead to a system crash when you"},
        {19, 1, "try to reenter WORDSTAR.  (Not my bug -- it  is in the WordStar/DOS interface.)"},
        presskey,
    });
}

expectedscreen stripnopage2() {
    return screenof({
        {5, 1, "     STRIPNO is free software.  You may copy it, give copies to anyone, and"},
        {6, 1, "change it as you wish.  If you pass on a changed copy, please say so in it,"},
        {7, 1, "so that its users know which version they have.  The program comes with no"},
        {8, 1, "warranty of any kind.  It never writes to your original file, but keep a copy"},
        {9, 1, "of every document you care about all the same."},
        {12, 1, "     No payment is asked for this program, now or later.  If it saves you time,"},
        {13, 1, "pass it on to others who write with WORDSTAR."},
        {15, 32, "questions, faults and changes:"},
        {16, 32, "see the README file that comes"},
        {17, 32, "with the program's source"},
        {20, 1, "     Wordstar is a trademark of MicroPro International, Corp."},
        presskey,
    });
}

const expectedscreen blank;

struct program {
    const description* info;
    expectedscreen (*page1)();
    expectedscreen (*page2)();
};

const program programs[] = {{&parnodescription, parnopage1, parnopage2},
                            {&stripnodescription, stripnopage1, stripnopage2}};

TEST(TitleScreens, TitleAndHelpPagesOfBothPrograms) {
    for (const program& p : programs) {
        SCOPED_TRACE(p.info->name);
        simpc m(*p.info);
        m.atwait("?");
        m.atwait("a");
        m.atwait(specialkey(scan::f1));  // F1 turns the last page
        showtitle(m.s.dialogs);
        ASSERT_EQ(m.shots.size(), 3u);
        EXPECT_TRUE(samescreen(m.shots[0], titlescreen(*p.info)));
        EXPECT_TRUE(samescreen(m.shots[1], p.page1()));
        EXPECT_TRUE(samescreen(m.shots[2], p.page2()));
        EXPECT_TRUE(samescreen(m.s.con.image(), blank));  // the dialog follows on a clear screen
        EXPECT_FALSE(m.s.con.image().cursorshown);
    }
}

// Every row of the help pages stays within 80 columns: texts without a line end are the
// full rows and those followed by a text that does not fit; the contact block fits from
// its column.
TEST(TitleScreens, HelpTextsStayWithinTheirRows) {
    for (const program& p : programs) {
        for (const helppage& page : p.info->screens->title.pages) {
            int column = page.column;
            for (const helpline& line : page.lines) {
                std::size_t room = static_cast<std::size_t>(81 - (line.tab ? 32 : column));
                EXPECT_LE(std::strlen(line.text), room) << line.text;
                column = 1;
            }
        }
    }
}

TEST(TitleScreens, OnlyTheQuestionMarkOpensHelp) {
    for (const program& p : programs) {
        for (const std::string& key : {std::string("/"), std::string("x"), std::string("\r"),
                                       std::string("\x1b"), specialkey(scan::f1), specialkey(scan::up)}) {
            SCOPED_TRACE(p.info->name);
            simpc m(*p.info);
            m.atwait(key);
            showtitle(m.s.dialogs);  // a help page would wait again: the script has no step left
            EXPECT_EQ(m.shots.size(), 1u);
            EXPECT_TRUE(samescreen(m.s.con.image(), titlescreen(*p.info)));
            EXPECT_TRUE(m.keyboard.queue.empty());
        }
    }
}

TEST(TitleScreens, ParnoDiscardsKeyTypedBeforeTheTitle) {
    simpc m(parnodescription);
    m.keyboard.type("?");
    m.atwait("x");
    showtitle(m.s.dialogs);
    ASSERT_EQ(m.shots.size(), 1u);
    EXPECT_TRUE(samescreen(m.shots[0], titlescreen(parnodescription)));
    EXPECT_TRUE(samescreen(m.s.con.image(), titlescreen(parnodescription)));
}

TEST(TitleScreens, StripnoTakesKeyTypedBeforeTheTitle) {
    simpc m(stripnodescription);
    m.keyboard.type("?");
    m.atwait("a");
    m.atwait("b");
    showtitle(m.s.dialogs);
    ASSERT_EQ(m.shots.size(), 2u);  // no wait on the title screen
    EXPECT_TRUE(samescreen(m.shots[0], stripnopage1()));
    EXPECT_TRUE(samescreen(m.shots[1], stripnopage2()));

    simpc other(stripnodescription);
    other.keyboard.type("n");
    showtitle(other.s.dialogs);
    EXPECT_TRUE(other.shots.empty());
    EXPECT_TRUE(samescreen(other.s.con.image(), titlescreen(stripnodescription)));
}

// Keys typed while a page is written are discarded by its "press any key": each page
// waits for a key of its own.
TEST(TitleScreens, KeysTypedDuringHelpPageDoNotTurnIt) {
    for (const program& p : programs) {
        SCOPED_TRACE(p.info->name);
        simpc m(*p.info);
        m.atwait("?abc");
        m.atwait("de");
        m.atwait("f");
        showtitle(m.s.dialogs);
        ASSERT_EQ(m.shots.size(), 3u);
        EXPECT_TRUE(samescreen(m.shots[1], p.page1()));
        EXPECT_TRUE(samescreen(m.shots[2], p.page2()));
        EXPECT_TRUE(m.keyboard.queue.empty());
    }
}

// ---- the completion screen ----

// Runs the completion screen to its end; returns the screen at its key wait.
screenimage complete(simpc& m) {
    m.atwait("k");
    EXPECT_THROW(showcompletion(m.s.dialogs, [&] { endprogram(m.s); }), programend);
    EXPECT_EQ(m.shots.size(), 1u);
    EXPECT_TRUE(samescreen(m.s.con.image(), blank));  // cleared before the end
    return m.shots.empty() ? screenimage{} : m.shots[0];
}

// The entries 10001, 10002, ... count of them.
std::vector<int16> numbered(int count) {
    std::vector<int16> v;
    for (int i = 1; i <= count; ++i) v.push_back(static_cast<int16>(10000 + i));
    return v;
}

struct listcase {
    const char* what;
    const description* program;
    std::vector<int16> entries;
    std::vector<std::pair<int, std::string>> list;  // rows from 20 on, from column 5
    int cursorrow = 0;  // where the cursor stands at the key wait; 0 when not the point
    int cursorcolumn = 0;
};

// The six-space list below the completion texts: none, one entry with its comma replaced,
// a move to the next row from column 10 after seven entries.
TEST(Completion, SixSpaceList) {
    const std::string seven = "before paragraph(s):  10001, 10002, 10003, 10004, 10005, 10006, 10007,";
    const listcase cases[] = {
        {"parno without entries", &parnodescription, {}, {}},
        {"stripno without entries", &stripnodescription, {}, {}},
        {"one entry", &stripnodescription, {5}, {{20, "before paragraph(s):  5 "}}},
        {"eight entries", &parnodescription, numbered(8), {{20, seven}, {21, "      10008 "}}},
        // Seven entries end right after the move: the blank lands in column 9 of the new
        // row and the comma at the end of the row above stays.
        {"seven entries", &parnodescription, numbered(7), {{20, seven}}, 21, 10},
    };
    for (const listcase& c : cases) {
        SCOPED_TRACE(c.what);
        simpc m(*c.program);
        m.s.run.outfile = "B:LETTER.PNX";
        for (std::size_t i = 0; i < c.entries.size(); ++i) m.s.run.sixlist[i + 1] = c.entries[i];
        expectedscreen e = completionscreen(*c.program, "B:LETTER.PNX");
        if (!c.entries.empty()) e.put(19, 5, "possible erroneous six space paragraph(s)");
        for (const auto& [row, t] : c.list) e.put(row, 5, t);
        screenimage shown = complete(m);
        EXPECT_TRUE(samescreen(shown, e));
        if (c.cursorrow > 0) {
            EXPECT_EQ(shown.row, c.cursorrow);
            EXPECT_EQ(shown.column, c.cursorcolumn);
        }
    }
}

// 1000 entries of seven characters each: 7 on row 20, then 9 to a row from column 10;
// the line ends on row 24 scroll the screen's texts away, and the last comma stays.
TEST(Completion, ThousandEntriesAreAllListed) {
    simpc m(parnodescription);
    m.s.run.outfile = "A:X.PNX";
    for (int i = 1; i <= sixlistsize; ++i)
        m.s.run.sixlist[static_cast<std::size_t>(i)] = static_cast<int16>(10000 + i);
    auto entries = [](int first, int count) {
        std::string r(9, ' ');
        for (int i = first; i < first + count; ++i) r += " " + std::to_string(10000 + i) + ",";
        return r;
    };
    expectedscreen e;
    e.put(24, 1, entries(998, 3));
    for (int row = 23; row >= 1; --row) e.put(row, 1, entries(998 - 9 * (24 - row), 9));
    EXPECT_TRUE(samescreen(complete(m), e));
}

TEST(Completion, TuneAlternates880And988HzOneTickEach) {
    simpc m(stripnodescription);
    m.s.run.outfile = "A:X.PNX";
    std::int64_t drawnat = 0;
    m.keyboard.script.push_back([&] {
        drawnat = m.clock.time;
        m.keyboard.type("k");
    });
    EXPECT_THROW(showcompletion(m.s.dialogs, [&] { endprogram(m.s); }), programend);
    const auto& tones = m.tones();
    ASSERT_EQ(tones.size(), 14u);
    const std::int64_t tick = 65536LL * 1000000000LL / 1193180LL;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].hz, i % 2 == 0 ? 880 : 988) << i;
        EXPECT_NEAR(static_cast<double>(tones[i].duration), static_cast<double>(tick), 1.0) << i;
        if (i > 0) {
            EXPECT_EQ(tones[i].start, tones[i - 1].start + tones[i - 1].duration) << i;
        }
    }
    // The screen was drawn and the key awaited while the last tone still sounded, and the
    // end of the program cut it off.
    EXPECT_EQ(drawnat, tones.back().start);
    EXPECT_GE(m.speaker.silenced, 1);
}

TEST(Completion, KeyTypedDuringTheRunTakesTheKeyWaitAtOnce) {
    simpc m(parnodescription);
    m.s.run.outfile = "A:X.PNX";
    m.s.run.sixlist[1] = 3;
    m.keyboard.type("q");
    EXPECT_THROW(showcompletion(m.s.dialogs, [&] { endprogram(m.s); }), programend);
    EXPECT_EQ(m.keyboard.waits, 0);
    EXPECT_TRUE(samescreen(m.s.con.image(), blank));
    EXPECT_TRUE(m.s.con.image().cursorshown);
}

}  // namespace
