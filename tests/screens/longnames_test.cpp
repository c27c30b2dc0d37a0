// Names longer than the PC's 12 characters: the shortening itself, and whole runs of both
// programs with documents of 13, 40, 100 and 255 characters, every screen that names the
// document or its copy compared whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "parno/description.h"
#include "screens/namefit.h"
#include "stripno/description.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/simpc.h"

namespace {

TEST(FitName, ShortensInTheMiddleKeepingStartAndExtension) {
    struct fitcase {
        const char* name;
        int room;
        const char* shown;
    };
    const fitcase cases[] = {
        // Names that fit are as they are, 12 characters or 80.
        {"LETTER.DOC", 24, "LETTER.DOC"},
        {"ABCDEFGH.DOC", 12, "ABCDEFGH.DOC"},
        {"QUARTERLY-REPORT-2024-FINAL.DOC", 31, "QUARTERLY-REPORT-2024-FINAL.DOC"},
        {"", 0, ""},
        // One over: the start gets the odd character.
        {"QUARTERLY-REPORT-2024-FINAL.DOC", 30, "QUARTERLY-REPO...024-FINAL.DOC"},
        {"QUARTERLY-REPORT-2024-FINAL.DOC", 24, "QUARTERLY-R...-FINAL.DOC"},
        {"QUARTERLY-REPORT-2024-FINAL.DOC", 14, "QUARTE...L.DOC"},
        {"QUARTERLY-REPORT-2024-FINAL.DOC", 7, "QU...OC"},
        // A long extension is kept whole while a third of the rest is left to the start.
        {"NOTES.WORDSTAR", 12, "NOT...RDSTAR"},
        {"A.VERYLONGEXTENSION", 12, "A.V...ENSION"},
        {"NOTES.WORDSTAR", 13, "NOTE...RDSTAR"},
        {"N.WORDSTAR", 9, "N....STAR"},
        // The extension is the file's own, after the last backslash; a name without one
        // is cut in halves.
        {"A:\\OLD.DIRECTORY\\NOTES", 12, "A:\\OL...OTES"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, "ABCD...XYZ"},
        // Too little room for the dots: the start alone.
        {"ABCDEFGHIJKLMN", 3, "ABC"},
        {"ABCDEFGHIJKLMN", 0, ""},
        {"ABCDEFGHIJKLMN", -4, ""},
    };
    for (const fitcase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.room));
        text shown = fitname(c.name, c.room);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(static_cast<int>(shown.size()), std::max(c.room, 0));
    }
}

// Over many names and rooms: exactly the room's length when shortened, a start and an end
// of the name around "...", split in halves unless the extension needs more of the end, and
// the extension whole while the start keeps a third.
TEST(FitName, PropertiesOverManyNamesAndRooms) {
    std::mt19937 random(20270102);
    const std::string alphabet = "ABC.\\x";
    for (int i = 0; i < 20000; ++i) {
        std::string name(random() % 300, ' ');
        for (char& c : name) c = alphabet[random() % alphabet.size()];
        int room = static_cast<int>(random() % 110) - 3;
        SCOPED_TRACE(name + " in " + std::to_string(room));
        text shown = fitname(name, room);
        std::size_t width = static_cast<std::size_t>(std::max(room, 0));
        if (name.size() <= width) {
            EXPECT_EQ(shown, name);
            continue;
        }
        ASSERT_EQ(shown.size(), width);
        if (width <= 3) {
            EXPECT_EQ(shown, name.substr(0, width));
            continue;
        }
        std::size_t keep = width - 3;
        std::size_t period = name.rfind('.');
        std::size_t slash = name.rfind('\\');
        bool hasextension = period != std::string::npos && (slash == std::string::npos || slash < period);
        std::size_t extension = hasextension ? name.size() - period : 0;
        // Some start and end of the name around the dots: the end half of what is kept
        // (the start the larger half), or longer to hold the extension while the start keeps
        // a third.
        bool found = false;
        for (std::size_t head = 0; head <= keep && !found; ++head) {
            std::size_t tail = keep - head;
            bool split = shown == name.substr(0, head) + "..." + name.substr(name.size() - tail);
            bool halves = tail == keep / 2;
            bool forextension = tail > keep / 2 && tail <= std::max(extension, keep / 2) && 3 * head >= keep;
            bool extensionkept = tail >= extension || extension >= keep || 3 * (keep - extension) < keep;
            found = split && (halves || forextension) && extensionkept;
        }
        EXPECT_TRUE(found) << shown;
    }
}

// A name of length n with the extension .doc, its start and end the same at every length
// from 27 on: "quarterly-report-", x's, "-final.doc"; below that, one of 13.
std::string longname(int n) {
    if (n < 27) return "report-24.doc";
    return "quarterly-report-" + std::string(static_cast<std::size_t>(n - 27), 'x') + "-final.doc";
}

// The start and the end of t around "...".
std::string cut(const std::string& t, std::size_t head, std::size_t tail) {
    return t.substr(0, head) + "..." + t.substr(t.size() - tail);
}

// The file name question with the answer as the line input echoes it: on from the prompt,
// row after row; up rows higher where a confirmation has scrolled the screen.
void putanswer(expectedscreen& e, const description& p, const std::string& typed, int up = 0) {
    e.put(10 - up, 10, "Enter the name of the WORDSTAR file whose");
    std::string line =
        std::string(isparno(p) ? "paragraphs you want numbered? " : "paragraphs you want unnumbered? ") + typed;
    int row = 12 - up;
    e.put(row, 10, line.substr(0, 71));
    for (std::size_t at = 71; at < line.size(); at += 80) e.put(++row, 1, line.substr(at, 80));
}

struct lengthcase {
    int length;
    // parno's drive question, its confirmation line and its not-found heading, as shown.
    std::string drivename, confirmname, notfoundname;
};

TEST(LongNames, EveryScreenThatNamesTheDocumentOrItsCopy) {
    const std::string q24 = "QUARTERLY-R...-FINAL.DOC";
    const std::string q14 = "QUARTE...L.DOC";
    const lengthcase cases[] = {
        {13, "REPORT-24.DOC", "REPORT-24.DOC", "E:REPORT-24.DOC"},
        {40, q24, q14, "E:QUARTERLY-REPOR...XXXXXX-FINAL.DOC"},
        {100, q24, q14, "E:QUARTERLY-REPOR...XXXXXX-FINAL.DOC"},
        {255, q24, q14, "E:QUARTERLY-REPOR...XXXXXX-FINAL.DOC"},
    };
    for (const lengthcase& c : cases) {
        for (const description* p : {&parnodescription, &stripnodescription}) {
            const bool parno = isparno(*p);
            const std::string name = longname(c.length);
            ASSERT_EQ(name.size(), static_cast<std::size_t>(c.length));
            SCOPED_TRACE(std::string(p->name) + " " + name);
            simpc m(*p);
            const std::string document = "a document\r\n     One.\r\n\x1a";
            m.disks.put(name, document);
            // The document is looked for after the questions: on E, where it is not.
            m.atwait("x");               // 0 the title
            m.atwait(name + "\r");       // 1 the file name question
            m.atwait("e");               // 2 the drive question
            m.atwait("y");               // 3 the confirmation
            if (parno) m.atwait("\r");   //   the first paragraph number
            m.atwait("n");               //   the defaults offer
            m.atwait("x");               //   not found
            m.atwait(name + "\r");       //   the file name question again
            m.atwait("a");               //   the drive question
            if (parno) m.atwait("\r");
            m.atwait("n");
            m.atwait("x");               //   the completion
            m.run();
            ASSERT_FALSE(m.scriptranout);
            ASSERT_EQ(m.shots.size(), parno ? 12u : 10u);
            const std::string typed = parno ? upcase(name) : name;

            expectedscreen drive;
            putanswer(drive, *p, name);
            if (parno)
                drive.put(18, 10, "On which disk drive will the program find \"" + c.drivename + "\"");
            else
                drive.put(18, 10, "On which drive will the program find this WORDSTAR file?");
            EXPECT_TRUE(samescreen(m.shots[2], drive));

            expectedscreen confirm;
            if (parno) {
                // Centred as a short name's line is, from column 1 at 13 and 14 characters.
                std::string line = "Do you really want the program to look for \"" + c.confirmname +
                                   "\" on drive \"E\" {Y/N}?";
                ASSERT_LE(line.size(), 79u);
                confirm = drive;
                confirm.put(18, 56 + static_cast<int>(c.drivename.size()), "E");
                confirm.put(25, 1, line, 'R');
            } else {
                putanswer(confirm, *p, name, 1);
                confirm.put(17, 10, "On which drive will the program find this WORDSTAR file? e");
                confirm.paint(24, 1, 80, 'R');
                confirm.put(25, 1,
                            "Do you really want the program to look for the WORDSTAR file on drive \"e\" {Y/N}?", 'R');
            }
            EXPECT_TRUE(samescreen(m.shots[3], confirm));

            expectedscreen notfound = failurescreen(screenkind::notfound, *p);
            if (parno) notfound.put(8, 33, "\"" + c.notfoundname + "\" NOT FOUND");
            EXPECT_TRUE(samescreen(m.shots[parno ? 6 : 5], notfound));

            // The copy: the name before its first period and PNX, on drive A.
            std::string copy = "A:" + upcase(name.substr(0, name.find('.'))) + ".PNX";
            std::size_t room = parno ? 50 : 48;
            std::string shown = copy.size() <= room ? copy : cut(copy, room / 2 - 1, room / 2 - 2);
            EXPECT_TRUE(samescreen(m.shots.back(), completionscreen(*p, shown)));
            EXPECT_EQ(m.s.run.outfile, copy);
            EXPECT_EQ(m.s.run.infile, (parno ? "A:" : "a:") + typed);
            EXPECT_EQ(m.status, 0);
        }
    }
}

}  // namespace
