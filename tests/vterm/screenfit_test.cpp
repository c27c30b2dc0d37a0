// Both programs on screens that are not the PC's own: a terminal of 24 rows that does not
// grant the request to grow (every screen shown without a blank row, no text lost), and
// documents whose names are far longer than 12 characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/expectedscreens.h"
#include "tests/support/hostfile.h"
#include "tests/vterm/vtermsession.h"

namespace {

const description& info(bool parno) { return parno ? parnodescription : stripnodescription; }
const char* binary(bool parno) { return parno ? PARNO : STRIPNO; }

// The screen's text as a terminal of 24 rows shows it, without the row given.
std::string without(const expectedscreen& e, int row) {
    std::string s;
    bool first = true;
    for (int r = 1; r <= 25; ++r) {
        if (r == row) continue;
        std::string line = e.rows[static_cast<std::size_t>(r - 1)];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        s += (first ? "" : "\n") + line;
        first = false;
    }
    return s;
}

void expectshown(vtermsession& s, const std::string& want, const char* what) {
    EXPECT_TRUE(s.waitforscreen(want)) << what << ", the screen shows:\n"
                                       << s.screentext() << "\nwanted:\n" << want;
}

// parno's first number left at 1, then the defaults kept.
void keptdefaults(vtermsession& s, bool parno) {
    if (parno) {
        ASSERT_TRUE(s.waitfortext("beginning paragraph number?")) << s.screentext();
        s.type("\r");
    }
    ASSERT_TRUE(s.waitfortext("if you want to change the program's defaults")) << s.screentext();
    s.type("n");
}

// The document named, at the drive question: drive A, then as keptdefaults.
void copyfromdrivea(vtermsession& s, bool parno) {
    ASSERT_TRUE(s.waitfortext("On which")) << s.screentext();
    s.type("a");
    keptdefaults(s, parno);
}

const std::string document = "Minutes\r\n     One.\r\n      six\r\n     Two.\r\n\x1a";

// Every screen of a run the long way round on 24 rows: each shown whole but for a blank row
// (the top one, or for parno's second help page row 23), the keys taken as on 25 rows.
TEST(ShortTerminal, EveryScreenOfBothProgramsOnTwentyFourRows) {
    for (bool parno : {true, false}) {
        const description& p = info(parno);
        SCOPED_TRACE(p.name);
        vtermsession s(binary(parno), {}, 24, 80);
        writefile(s.directory() + "/MINUTES.DOC", document);
        expectshown(s, without(titlescreen(p), 1), "title");
        s.type("?");
        ASSERT_TRUE(s.waitfortext(parno ? "PARNO is a useful adjunct" : "STRIPNO is a useful adjunct"))
            << s.screentext();
        EXPECT_TRUE(s.waitforrow(24, "                          press any key to continue")) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitfortext("free software")) << s.screentext();
        if (parno) {
            // The page has text on its first and last rows: its blank row 23 is left out.
            EXPECT_TRUE(s.waitforrow(1, "     PARNO will probably work with other wordprocessing programs in"
                                        " which"));
            EXPECT_TRUE(s.waitforrow(23, "     WORDSTAR is a trademark of MicroPro International, Corp."));
            EXPECT_TRUE(s.waitforrow(22, "     Please keep these terms with every copy that you pass on."))
                << s.screentext();
        }
        EXPECT_TRUE(s.waitforrow(24, "                          press any key to continue")) << s.screentext();
        s.type("x");
        expectshown(s, without(namequestion(p, ""), 1), "file name question");
        s.type("nosuch.doc\r");
        ASSERT_TRUE(s.waitfortext("On which")) << s.screentext();
        s.type("e");
        ASSERT_TRUE(s.waitfortext("{Y/N}?")) << s.screentext();
        EXPECT_TRUE(s.reverse(24, 1) || parno);
        s.type("y");
        if (parno) {
            ASSERT_TRUE(s.waitfortext("beginning paragraph number?")) << s.screentext();
            EXPECT_TRUE(s.waitfor([&] { return s.row(9).find("beginning paragraph number?") == 26u; }));
            s.type("\r");
        }
        ASSERT_TRUE(s.waitfortext("if you want to change the program's defaults")) << s.screentext();
        s.type("n");
        expectshown(s, without(failurescreen(screenkind::notfound, p, "E:NOSUCH.DOC"), 1), "not found");
        s.type("x");
        expectshown(s, without(namequestion(p, ""), 1), "file name question again");
        s.type("minutes.doc\r");
        ASSERT_NO_FATAL_FAILURE(copyfromdrivea(s, parno));
        expectshown(s, without(completionscreen(p, "A:MINUTES.PNX", " 2"), 1), "completion");
        s.type("x");
        ASSERT_TRUE(s.waitforexit()) << s.screentext();
        EXPECT_EQ(s.exitcode(), 0);
        EXPECT_EQ(s.sizerequests(), (std::vector<std::pair<int, int>>{{25, 80}, {24, 80}}));
        EXPECT_TRUE(std::filesystem::exists(s.directory() + "/MINUTES.PNX"));
    }
}

// A name of 255 characters, through every screen that names the document or its copy: each
// line on its row, the confirmation in one row that scrolls nothing.
TEST(LongNamesOnTheTerminal, EveryLineStaysOnItsRow) {
    const std::string name = "quarterly-report-" + std::string(228, 'x') + "-final.doc";
    ASSERT_EQ(name.size(), 255u);
    for (bool parno : {true, false}) {
        const description& p = info(parno);
        SCOPED_TRACE(p.name);
        vtermsession s(binary(parno));
        writefile(s.directory() + "/" + name, document);
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitfortext("paragraphs you want")) << s.screentext();
        s.type(name + "\r");
        ASSERT_TRUE(s.waitfortext("On which")) << s.screentext();
        s.type("e");
        ASSERT_TRUE(s.waitfortext("{Y/N}?")) << s.screentext();
        if (parno) {
            EXPECT_TRUE(s.waitforrow(
                18, "         On which disk drive will the program find \"QUARTERLY-R...-FINAL.DOC\"  E"));
            EXPECT_TRUE(s.waitforrow(
                25, "Do you really want the program to look for \"QUARTE...L.DOC\" on drive \"E\" {Y/N}?"))
                << s.screentext();
            EXPECT_TRUE(s.waitforrow(24, "")) << s.screentext();
            // Nothing has scrolled.
            EXPECT_TRUE(s.waitforrow(10, "         Enter the name of the WORDSTAR file whose")) << s.screentext();
        } else {
            EXPECT_TRUE(s.waitforrow(17, "         On which drive will the program find this WORDSTAR file? e"));
        }
        s.type("y");
        ASSERT_NO_FATAL_FAILURE(keptdefaults(s, parno));
        ASSERT_TRUE(s.waitfortext("NOT FOUND")) << s.screentext();
        if (parno) {
            EXPECT_TRUE(s.waitforrow(
                8, std::string(32, ' ') + "\"E:QUARTERLY-REPOR...XXXXXX-FINAL.DOC\" NOT FOUND"))
                << s.screentext();
        }
        EXPECT_TRUE(s.waitforrow(12, "         possible problems are:")) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitfortext("paragraphs you want")) << s.screentext();
        s.type(name + "\r");
        ASSERT_NO_FATAL_FAILURE(copyfromdrivea(s, parno));
        ASSERT_TRUE(s.waitfortext("completed")) << s.screentext();
        std::string copy = "A:QUARTERLY-REPORT-" + std::string(228, 'X') + "-FINAL.PNX";
        std::string shown = parno ? copy.substr(0, 24) + "..." + copy.substr(copy.size() - 23)
                                  : copy.substr(0, 23) + "..." + copy.substr(copy.size() - 22);
        std::string label = parno ? "the numbered file is " : "the unnumbered file is ";
        EXPECT_TRUE(s.waitforrow(15, std::string(9, ' ') + label + shown)) << s.screentext();
        EXPECT_TRUE(s.waitforrow(16, "")) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitforexit()) << s.screentext();
        EXPECT_EQ(s.exitcode(), 0);
        EXPECT_TRUE(std::filesystem::exists(s.directory() + "/" + copy.substr(2)));
    }
}

}  // namespace
