// Both paragraph rules on one line end at a time, byte for byte: each case is the line
// after the line end, what parno makes of it and what stripno makes of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copy/copycontext.h"
#include "parno/numberrule.h"
#include "stripno/unnumberrule.h"
#include "tests/support/simpc.h"
#include "tests/support/transform.h"

namespace {

// '_' stands for a blank, so that the fixtures can be counted.
std::string blanked(std::string t) {
    // Each '_' is replaced, so a fixture cannot hold a real underscore.
    for (char& c : t)
        if (c == '_') c = ' ';
    return t;
}

// Its 31 characters keep more than 18 after the line end under test, even when the line in front
// of them is empty, so the rule has no reason to ask for more. The text in it is not indented and
// adds no paragraph of its own.
const std::string tail = "\r\nThe next line follows here.\r\n";

// What one call of a rule leaves behind, read back from the scan state, the run's counters and the
// screen.
struct outcome {
    std::string liner;
    std::string writestring;
    bool needmore;
    int16 number;  // parnum or parcount afterwards
    std::vector<int16> sixlist;
    std::string row10;
};

// Runs one rule once on liner with check at its first line end.
outcome runrule(bool parno, const std::string& liner, bool atend = false, int16 number = 1,
                int16 sixnext = 1) {
    // A new machine for each call: row 10 starts blank, the six-blank list starts as zeros, and
    // nothing carries over from the case before.
    simpc pc(parno ? numberingprogram() : unnumberingprogram());
    session& s = pc.s;
    scanstate& sc = s.run.scan;
    sc.liner().append(liner);
    // check counts from 1 and points at the line feed itself. In "Before\r\n" find gives 7, so
    // check is 8.
    sc.check = static_cast<int>(liner.find('\n')) + 1;
    sc.atend = atend;
    // Both counters get the start value, so that one parameter serves both programs; only the
    // counter of the program under test is reported.
    s.run.parnum = number;
    s.run.parcount = number;
    s.run.sixnext = sixnext;
    (parno ? numberparagraph : unnumberparagraph)(s.copying);
    outcome o{sc.liner().str(), sc.writestring().str(), sc.needmore,
              parno ? s.run.parnum : s.run.parcount, {}, rowtext(s.con.image(), 10)};
    // sixnext is the next free entry and entry 0 is not used, so the filled ones are 1 to sixnext
    // - 1. The second bound keeps the loop inside the list when sixnext is 1001.
    for (int i = 1; i < s.run.sixnext && i <= sixlistsize; ++i)
        o.sixlist.push_back(s.run.sixlist[static_cast<std::size_t>(i)]);
    return o;
}

// Index 28 is screen column 29. As many blanks are taken out as characters put in, so the row
// stays 80 wide as long as t has at most 52 characters.
std::string progress(const std::string& t) {
    std::string row(80, ' ');
    row.replace(28, t.size(), t);
    return row;
}

// kind fixes the bookkeeping expected besides the text: a paragraph raises the count from 1 to 2,
// a six-blank line leaves it and enters the current 1 in sixlist, and neither touches nothing.
struct rulecase {
    const char* name;
    std::string line;
    std::string parno;    // with parnum 1
    std::string stripno;  // with parcount 1
    enum { neither, paragraph, sixblanks } kind;
};

// An old number is one to ten digits and a period, and it goes together with the two characters
// after the period, whatever they are. So "12._Text" loses its T, "3.5_litres" loses "5_", and
// "7.\r\n" loses its line end and is joined to the next line. As the sixth character, 13 or 10
// means no paragraph, while 141 and 138 count as text.
const rulecase cases[] = {
    {"plain paragraph", blanked("_____Text"), blanked("_____1.__Text"), blanked("_____Text"), rulecase::paragraph},
    {"old number", blanked("_____12.__Text"), blanked("_____1.__Text"), blanked("_____Text"), rulecase::paragraph},
    {"old number with period 174", blanked("_____12\xae__Text"), blanked("_____1.__Text"), blanked("_____Text"),
     rulecase::paragraph},
    {"period and one blank", blanked("_____12._Text"), blanked("_____1.__ext"), blanked("_____ext"),
     rulecase::paragraph},
    {"two letters after the period", blanked("_____123456.abWord"), blanked("_____1.__Word"), blanked("_____Word"),
     rulecase::paragraph},
    {"decimal number", blanked("_____3.5_litres"), blanked("_____1.__litres"), blanked("_____litres"),
     rulecase::paragraph},
    {"digits without period", blanked("_____1984_was"), blanked("_____1.__1984_was"), blanked("_____1984_was"),
     rulecase::paragraph},
    {"period without digits", blanked("_____...and"), blanked("_____1.__...and"), blanked("_____...and"),
     rulecase::paragraph},
    {"ten digits are a number", blanked("_____1234567890.__Text"), blanked("_____1.__Text"), blanked("_____Text"),
     rulecase::paragraph},
    {"eleven digits are none", blanked("_____12345678901.__Text"), blanked("_____1.__12345678901.__Text"),
     blanked("_____12345678901.__Text"), rulecase::paragraph},
    {"twelve digits with the period last", blanked("_____123456789012.abcdefghijklmn"),
     blanked("_____1.__123456789012.abcdefghijklmn"), blanked("_____123456789012.abcdefghijklmn"),
     rulecase::paragraph},
    {"fourteen digits", blanked("_____12345678901234.__Text"), blanked("_____1.__12345678901234.__Text"),
     blanked("_____12345678901234.__Text"), rulecase::paragraph},
    {"period eats the line end", blanked("_____7.\r\n_____Next"), blanked("_____1._______Next"),
     blanked("__________Next"), rulecase::paragraph},
    {"character 141 after five blanks", blanked("_____\x8dtext"), blanked("_____1.__\x8dtext"),
     blanked("_____\x8dtext"), rulecase::paragraph},
    {"character 138 after five blanks", blanked("_____\x8atext"), blanked("_____1.__\x8atext"),
     blanked("_____\x8atext"), rulecase::paragraph},
    {"six blanks", blanked("______Six"), blanked("______Six"), blanked("______Six"), rulecase::sixblanks},
    {"six blanks and a line end", blanked("______\r\n"), blanked("______\r\n"), blanked("______\r\n"),
     rulecase::sixblanks},
    {"seven blanks", blanked("_______Seven"), blanked("_______Seven"), blanked("_______Seven"), rulecase::neither},
    {"five blanks and CR LF", blanked("_____\r\n"), blanked("_____\r\n"), blanked("_____\r\n"), rulecase::neither},
    {"five blanks and a line feed", blanked("_____\nX"), blanked("_____\nX"), blanked("_____\nX"),
     rulecase::neither},
    {"four blanks", blanked("____Four"), blanked("____Four"), blanked("____Four"), rulecase::neither},
    {"blank 160 among five", blanked("__\xa0__Text"), blanked("__\xa0__Text"), blanked("__\xa0__Text"),
     rulecase::neither},
    {"a tab", blanked("\t____Text"), blanked("\t____Text"), blanked("\t____Text"), rulecase::neither},
    {"no indent", "Text", "Text", "Text", rulecase::neither},
};

TEST(Rules, EachCaseAsBothProgramsSeeIt) {
    for (const rulecase& c : cases) {
        for (bool parno : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (parno ? " (parno)" : " (stripno)"));
            outcome o = runrule(parno, "Before\r\n" + c.line + tail);
            // The rule moves everything through the line end to writestring and leaves liner
            // starting with the changed line.
            EXPECT_EQ(o.writestring, "Before\r\n");
            EXPECT_EQ(o.liner, (parno ? c.parno : c.stripno) + tail);
            EXPECT_FALSE(o.needmore);
            bool counted = c.kind == rulecase::paragraph;
            EXPECT_EQ(o.number, counted ? 2 : 1);
            EXPECT_EQ(o.sixlist, c.kind == rulecase::sixblanks ? std::vector<int16>{1}
                                                                : std::vector<int16>{});
            // The progress line is written after the count has gone up, so the paragraph that was
            // given number 1 shows as 2.
            std::string label = parno ? "numbering paragraph 2 " : "unnumbering paragraph 2 ";
            EXPECT_EQ(o.row10, counted ? progress(label) : std::string(80, ' '));
        }
    }
}

TEST(Rules, ProgressLineOnTheOtherwiseEmptyScreen) {
    simpc pc(numberingprogram());
    session& s = pc.s;
    s.run.parnum = 41;
    s.run.scan.liner().append(blanked("\r\n_____First\r\n_____Second\r\n") + tail);
    s.run.scan.check = 2;
    numberparagraph(s.copying);
    // The first call took its line end out of liner and put a number in, so the old check no
    // longer fits. liner now starts with "_____41.__First\r\n", whose line feed is character 17.
    s.run.scan.check = static_cast<int>(s.run.scan.liner().str().find('\n')) + 1;
    numberparagraph(s.copying);
    std::string screen;
    for (int row = 1; row <= 25; ++row)
        screen += (row == 10 ? progress("numbering paragraph 43 ") : std::string(80, ' ')) +
                  (row < 25 ? "\n" : "");
    // The second call writes 43 over the 42 of the first, on the same row, and no other row is
    // touched.
    EXPECT_EQ(screentext(s.con.image()), screen);
    std::string normal;
    for (int row = 1; row <= 25; ++row) normal += std::string(80, '.') + (row < 25 ? "\n" : "");
    EXPECT_EQ(attributetext(s.con.image()), normal);
    // The rule adds to writestring and does not empty it: the first call moved "\r\n", the second
    // the numbered line behind it.
    EXPECT_EQ(s.run.scan.writestring().str(), blanked("\r\n_____41.__First\r\n"));
}

// The longest old number is five blanks, ten digits, a period and two characters, 18 in all; with
// fewer at hand the rule could not tell where it ends. It then has to leave text, count and screen
// as they were, because the scanner calls it again at the same line end once more is read.
TEST(Rules, FewerThan18CharactersAskForMore) {
    for (bool parno : {true, false}) {
        std::string liner = blanked("xx\r\n_____12.__Text") + "abc";  // 17 after the line end
        outcome o = runrule(parno, liner);
        EXPECT_TRUE(o.needmore);
        EXPECT_EQ(o.liner, liner);
        EXPECT_EQ(o.writestring, "");
        EXPECT_EQ(o.number, 1);
        EXPECT_EQ(o.row10, std::string(80, ' '));
        // Exactly 18 are enough.
        outcome enough = runrule(parno, liner + "d");
        EXPECT_FALSE(enough.needmore);
        EXPECT_EQ(enough.writestring, "xx\r\n");
    }
}

// At the end of the input the rule goes on with what liner holds and still asks for more.
struct endcase {
    const char* name;
    std::string rest;  // liner after "\r\n", the whole of it
    std::string parno;
    std::string stripno;
    bool counted;
};

// Where fewer than two characters follow the period, four blanks are appended before the number
// and two characters are taken out. "12." leaves two of them, "12.x" loses the x and one blank and
// leaves three, and "12.__" needs none. A liner that ends after exactly five blanks still counts
// as a paragraph.
const endcase endcases[] = {
    {"line end last in liner", "", "", "", false},
    {"period last: two blanks stay", blanked("_____12."), blanked("_____1.____"), blanked("_______"), true},
    {"one character after the period: three blanks stay", blanked("_____12.x"), blanked("_____1._____"),
     blanked("________"), true},
    {"two characters after the period", blanked("_____12.__"), blanked("_____1.__"), blanked("_____"), true},
    {"digits up to the end of liner", blanked("_____123"), blanked("_____1.__123"), blanked("_____123"), true},
    {"five blanks up to the end of liner", blanked("_____"), blanked("_____1.__"), blanked("_____"), true},
    {"six blanks up to the end of liner", blanked("______"), blanked("______"), blanked("______"), false},
};

TEST(Rules, AtTheEndOfTheInput) {
    for (const endcase& c : endcases) {
        for (bool parno : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (parno ? " (parno)" : " (stripno)"));
            outcome o = runrule(parno, "\r\n" + c.rest, true);
            EXPECT_TRUE(o.needmore);
            EXPECT_EQ(o.writestring, "\r\n");
            EXPECT_EQ(o.liner, parno ? c.parno : c.stripno);
            EXPECT_EQ(o.number, c.counted ? 2 : 1);
        }
    }
}

TEST(Rules, ParnoStopsAfterParagraph32767) {
    std::string liner = blanked("\r\n_____5.__Text") + tail;
    // Number 32767 is still given out. The count then wraps to -32768, though the progress line
    // shows 32768, and the negative count is what turns numbering off in the calls below.
    outcome last = runrule(true, liner, false, 32767);
    EXPECT_EQ(last.liner, blanked("_____32767.__Text") + tail);
    EXPECT_EQ(last.row10, progress("numbering paragraph 32768 "));
    // From then on paragraphs pass unchanged, old number and all, and nothing is noted.
    outcome after = runrule(true, liner, false, last.number);
    EXPECT_EQ(after.liner, blanked("_____5.__Text") + tail);
    EXPECT_EQ(after.number, -32768);
    EXPECT_EQ(after.row10, std::string(80, ' '));
    outcome six = runrule(true, blanked("\r\n______Six") + tail, false, last.number);
    EXPECT_TRUE(six.sixlist.empty());
}

TEST(Rules, SixListKeepsItsFirst1000Entries) {
    for (bool parno : {true, false}) {
        // With sixnext at 1000 the line takes the last entry, and its value is the current count,
        // 7.
        outcome last = runrule(parno, blanked("\r\n______Six") + tail, false, 7, 1000);
        ASSERT_EQ(last.sixlist.size(), 1000u);
        EXPECT_EQ(last.sixlist.back(), 7);
        // With sixnext at 1001 the list is full: the last entry keeps its initial 0, and the line
        // itself is copied as usual.
        outcome none = runrule(parno, blanked("\r\n______Six") + tail, false, 7, 1001);
        EXPECT_EQ(none.sixlist.size(), 1000u);
        EXPECT_EQ(none.sixlist.back(), 0);
        EXPECT_EQ(none.liner, blanked("______Six") + tail);
    }
}

// Unlike parnum, parcount does not wrap: it stays at 32767, and the progress line repeats that
// number.
TEST(Rules, StripnoCountStopsAt32767) {
    outcome o = runrule(false, blanked("\r\n_____Text") + tail, false, 32767);
    EXPECT_EQ(o.number, 32767);
    EXPECT_EQ(o.row10, progress("unnumbering paragraph 32767 "));
}

}  // namespace

// The numbers of a whole run, made one from the other: across each change in the count of
// digits, from any first number, and again from a number the run before had not reached.
TEST(Rules, NumbersCountUpAcrossEveryDigitChange) {
    // Each start but 32760 gives twelve paragraphs that cross a change of digits, as 95 to 106
    // does at 100. The order matters too: 7 comes again after 32760, and 3 after 7, so that a run
    // starts below the one before it.
    for (int16 first : {int16{1}, int16{7}, int16{95}, int16{996}, int16{9993}, int16{32760}, int16{7}, int16{3}}) {
        SCOPED_TRACE(first);
        std::string document = "Title\r\n";
        std::string want = document;
        // n is an int, so it can pass 32767 and end the loop; from 32760 only eight paragraphs are
        // made.
        for (int n = first; n < first + 12 && n <= 32767; ++n) {
            document += blanked("_____Para\r\n");
            want += blanked("_____") + std::to_string(n) + blanked(".__Para\r\n");
        }
        document += "\x1a";
        want += "\x1a";
        transformresult r = transform(numberingprogram(), document, first);
        // Compared only through the end mark, since the copy goes on with the fill of its records.
        EXPECT_EQ(r.copy.substr(0, want.size()), want);
    }
}
