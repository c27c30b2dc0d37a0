// The screen on a terminal of 24 rows: the row each picture goes without, and every picture
// of both programs' screens (title, help, every question, the progress line, the
// completion, every failure screen) shown so without losing a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "parno/description.h"
#include "screens/inputdialog.h"
#include "platform/terminal/shortscreen.h"
#include "stripno/description.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/responder.h"

namespace {

screenimage withtext(std::initializer_list<int> rows) {
    screenimage image;
    for (int r : rows) image.cells[r - 1][40].ch = 'x';
    return image;
}

TEST(ShortScreen, TopRowElseBottomRowElseLowestBlankRow) {
    EXPECT_EQ(rowleftout(screenimage{}), 1);
    EXPECT_EQ(rowleftout(withtext({25})), 1);
    EXPECT_EQ(rowleftout(withtext({1})), 25);
    EXPECT_EQ(rowleftout(withtext({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                   19, 20, 21, 22, 24, 25})),
              23);
    EXPECT_EQ(rowleftout(withtext({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                   19, 20, 21, 22, 23, 24, 25})),
              0);

    // Codes 0 and 255 show nothing; a blank in reverse video, or on any background but
    // black, shows; blinking or bright blanks on black show nothing.
    screenimage image = withtext({1, 25});
    for (int r = 2; r <= 24; ++r) image.cells[r - 1][0].attr = 0x70;
    image.cells[5][0] = cell{0, 7};
    image.cells[5][1] = cell{255, 0x8F};
    EXPECT_EQ(rowleftout(image), 6);
    image.cells[5][2].attr = 0x17;
    EXPECT_EQ(rowleftout(image), 0);

    // The row of a cursor that is shown is kept; a hidden one is no text.
    screenimage cursor = withtext({25});
    cursor.row = 1;
    EXPECT_EQ(rowleftout(cursor), 1);
    cursor.cursorshown = true;
    EXPECT_EQ(rowleftout(cursor), 24);
}

// Checks every picture a run hands to the display; counts them.
struct shortwatch {
    int pictures = 0;
    void attach(simpc& m, const std::string& what) {
        m.display.watch = [this, what, &m](const screenimage& image) {
            ++pictures;
            EXPECT_NE(rowleftout(image), 0) << what << ": every row holds something:\n" << m.screen();
        };
    }
};

const description* const programs[] = {&parnodescription, &stripnodescription};

// A document with a paragraph, then six-blank lines enough for the completion's list to
// scroll the screen.
std::string longlistdocument() {
    std::string d = "Title\r\n     First.\r\n";
    for (int i = 0; i < 400; ++i) d += "      six\r\n     Next.\r\n";
    return d + "\x1a";
}

// Every question asked and answered the long way round: help, a refused answer, an empty
// one, another drive refused and then confirmed, an overflowing number, the defaults
// changed, the document not found; then a whole copy with a list that scrolls.
TEST(ShortScreen, EveryQuestionAndTheCompletionKeepTheirText) {
    for (const description* p : programs) {
        const bool parno = isparno(*p);
        simpc m(*p);
        m.disks.put("FIX.DOC", longlistdocument());
        shortwatch w;
        w.attach(m, p->name);
        std::vector<std::string> keys = {"?", "x", "x", "a,b\r", "\r", "nosuch\r", "e", "n", "e", "y"};
        if (parno) keys.insert(keys.end(), {"99999\r", "5\r"});
        keys.insert(keys.end(), {"y", "c", "txt\r", "x", "fix.doc\r", "a"});
        if (parno) keys.push_back("\r");
        keys.insert(keys.end(), {"n", "x"});
        for (const std::string& k : keys) m.atwait(k);
        m.run();
        EXPECT_FALSE(m.scriptranout);
        EXPECT_EQ(m.status, 0);
        // The list has scrolled the completion up: the bottom row is the one left out.
        EXPECT_EQ(rowleftout(m.shots.back()), 25) << m.screen();
        EXPECT_GT(m.display.progress.size(), 1u);  // the progress line was drawn
        EXPECT_GT(w.pictures, 40);
    }
}

// Every disk operation of a run failed in turn with each code: every failure screen, the
// generic one of a code no screen names included.
TEST(ShortScreen, EveryFailureScreenKeepsItsText) {
    const int codes[] = {err::filenotfound, err::diskfull,   err::toomanyfiles, err::writeprotect,
                         err::notready,     err::mediaerror, err::deviceio};
    for (const description* p : programs) {
        std::vector<screenkind> seen;
        for (int code : codes) {
            for (int nth = 1;; ++nth) {
                simpc m(*p);
                m.disks.put("SWEEP.DOC", "Minutes\r\n     One.\r\n     Two.\r\n\x1a");
                m.faults.failat(nth, code, false);
                shortwatch w;
                w.attach(m, std::string(p->name) + " code " + std::to_string(code) + " at " + std::to_string(nth));
                responder r;
                r.name = "A:SWEEP.DOC";
                respond(m, r);
                m.run();
                seen.insert(seen.end(), r.seen.begin(), r.seen.end());
                if (nth > m.faults.operations()) break;
            }
        }
        for (screenkind k : {screenkind::notfound, screenkind::diskfull, screenkind::toomanyfiles,
                             screenkind::writeprotected, screenkind::notready, screenkind::mediaerror,
                             screenkind::generic})
            EXPECT_NE(std::find(seen.begin(), seen.end(), k), seen.end()) << p->name << " " << screenkindname(k);
    }
}

// Refused answers until the questions have scrolled over the whole screen, then the
// confirmation on row 25 (stripno's scrolls a row of reverse video in above it): the line
// end after each answer leaves a blank row all the same, so that no screen of either
// program holds text on all 25 rows.
TEST(ShortScreen, RefusedAnswersThatScrollEverythingLeaveABlankRow) {
    for (const description* p : programs) {
        simpc m(*p);
        shortwatch w;
        w.attach(m, p->name);
        for (int i = 0; i < 20; ++i) m.atwait("a,b\r");
        m.atwait("letter\r");
        m.atwait("e");
        m.atwait("y");
        askinputfile(m.s.dialogs);
        ASSERT_EQ(m.shots.size(), 23u);
        EXPECT_EQ(kindof(m.shots.back()), screenkind::confirmation);
        EXPECT_FALSE(blankrow(m.shots.back(), 1));
        EXPECT_FALSE(blankrow(m.shots.back(), 25));
    }
}

}  // namespace
