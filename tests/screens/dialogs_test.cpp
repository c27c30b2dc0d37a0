// The input file dialog and the output defaults dialog of both programs: whole screens at
// each wait, the names they derive, the keys they refuse, and the silent tone.
#include <gtest/gtest.h>

#include "screens/defaultsdialog.h"
#include "screens/inputdialog.h"
#include "parno/description.h"
#include "stripno/description.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/simpc.h"
#include "tests/support/screensnapshot.h"

namespace {


const double tick = 65536e9 / 1193180.0;  // one clock tick in nanoseconds

int beeps(const simpc& m) {
    int n = 0;
    for (const tonerecord& t : m.tones())
        if (t.hz == 800) ++n;
    return n;
}

// At the next wait nothing is typed until the tone that sounds has run out, so that the
// beep of the next refused key is heard rather than left out.
void tonerunsout(simpc& m) {
    m.step([] {});
}

// The drive question of parno for a name that fits on row 18.
void parnodrivequestion(expectedscreen& e, const std::string& name, int row = 18) {
    e.put(row, 10, "On which disk drive will the program find \"" + name + "\"");
}

void stripnodrivequestion(expectedscreen& e, int row = 18) {
    e.put(row, 10, "On which drive will the program find this WORDSTAR file?");
}

struct namecase {
    const char* typed;  // the answer line as typed, Enter included
    const char* keys;   // keys at the drive question, "" when it is not asked
    const char* parnoinfile;
    const char* parnodrive;
    const char* parnooutfile;
    const char* stripnoinfile;
    const char* stripnodrive;
    const char* stripnooutfile;
};

const namecase namecases[] = {
    {"a:letter.doc\r", "", "A:LETTER.DOC", "A", "A:LETTER.PNX", "a:letter.doc", "a", "A:LETTER.PNX"},
    {"letter\r", "b", "B:LETTER", "B", "B:LETTER.PNX", "b:letter", "b", "B:LETTER.PNX"},
    {"e:x.doc\r", "", "E:X.DOC", "E", "E:X.PNX", "e:x.doc", "e", "E:X.PNX"},
    // The period is looked for after the last backslash only; without one, the first
    // period of the name decides, however many follow.
    {"A:\\OLD.DIR\\NOTES.DOC\r", "", "A:\\OLD.DIR\\NOTES.DOC", "A", "A:\\OLD.DIR\\NOTES.PNX",
     "A:\\OLD.DIR\\NOTES.DOC", "A", "A:\\OLD.DIR\\NOTES.PNX"},
    {"A:\\OLD.DIR\\README\r", "", "A:\\OLD.DIR\\README", "A", "A:\\OLD.DIR\\README.PNX",
     "A:\\OLD.DIR\\README", "A", "A:\\OLD.DIR\\README.PNX"},
    {"old.dir\\notes.2024.ws\r", "b", "B:OLD.DIR\\NOTES.2024.WS", "B", "B:OLD.DIR\\NOTES.PNX",
     "b:old.dir\\notes.2024.ws", "b", "B:OLD.DIR\\NOTES.PNX"},
    {"notes.2024.ws\r", "a", "A:NOTES.2024.WS", "A", "A:NOTES.PNX", "a:notes.2024.ws", "a",
     "A:NOTES.PNX"},
    {"   Letter.Doc   \r", "D", "D:LETTER.DOC", "D", "D:LETTER.PNX", "D:Letter.Doc", "D",
     "D:LETTER.PNX"},
    {"\"  my file  \"\r", "c", "C:  MY FILE  ", "C", "C:  MY FILE  .PNX", "c:  my file  ", "c",
     "C:  MY FILE  .PNX"},
    {"x\r", "a", "A:X", "A", "A:X.PNX", "a:x", "a", "A:X.PNX"},
};

TEST(InputDialog, NamesDrivesAndOutputNames) {
    for (const namecase& c : namecases) {
        for (const description* p : {&parnodescription, &stripnodescription}) {
            SCOPED_TRACE(std::string(p->name) + " " + c.typed);
            simpc m(*p);
            m.atwait(c.typed);
            if (*c.keys) m.atwait(c.keys);
            askinputfile(m.s.dialogs);
            EXPECT_EQ(m.shots.size(), *c.keys ? 2u : 1u);
            bool parno = isparno(*p);
            EXPECT_EQ(m.s.run.infile, parno ? c.parnoinfile : c.stripnoinfile);
            EXPECT_EQ(m.s.run.drive, parno ? c.parnodrive : c.stripnodrive);
            EXPECT_EQ(m.s.run.outfile, parno ? c.parnooutfile : c.stripnooutfile);
            // parno's silent tone follows a drive from the question, not one in the name.
            bool silent = parno && *c.keys;
            ASSERT_EQ(m.tones().size(), silent ? 1u : 0u);
            if (silent) {
                EXPECT_EQ(m.tones()[0].hz, 32767);
                EXPECT_NEAR(static_cast<double>(m.tones()[0].duration), 25.0 * tick, 1.0);
            }
        }
    }
}

TEST(InputDialog, ScreensOfTheNameAndDriveQuestions) {
    simpc p(parnodescription);
    p.atwait("letter\r");
    p.atwait("b");
    askinputfile(p.s.dialogs);
    ASSERT_EQ(p.shots.size(), 2u);
    EXPECT_TRUE(samescreen(p.shots[0], namequestion(parnodescription, "")));
    EXPECT_TRUE(p.shots[0].cursorshown);
    expectedscreen e = namequestion(parnodescription, "letter");
    parnodrivequestion(e, "LETTER");
    EXPECT_TRUE(samescreen(p.shots[1], e));
    EXPECT_FALSE(p.shots[1].cursorshown);
    e.put(18, 62, "B");  // two blanks after the closing quote
    EXPECT_TRUE(samescreen(p.s.con.image(), e));

    simpc s(stripnodescription);
    s.atwait("letter\r");
    s.atwait("b");
    askinputfile(s.s.dialogs);
    expectedscreen f = namequestion(stripnodescription, "letter");
    stripnodrivequestion(f);
    EXPECT_TRUE(samescreen(s.shots[1], f));
    f.put(18, 67, "b");
    EXPECT_TRUE(samescreen(s.s.con.image(), f));
}

TEST(InputDialog, EmptyAnswerBeepsAndAsksAgain) {
    for (const description* p : {&parnodescription, &stripnodescription}) {
        simpc m(*p);
        m.atwait("   \r");
        m.atwait("a:x\r");
        askinputfile(m.s.dialogs);
        ASSERT_EQ(m.shots.size(), 2u);
        EXPECT_TRUE(samescreen(m.shots[1], namequestion(*p, "")));  // on a cleared screen
        EXPECT_EQ(beeps(m), 1);
        EXPECT_EQ(m.s.run.infile, isparno(*p) ? "A:X" : "a:x");
    }
}

TEST(InputDialog, CommaInTheNameIsAskedAgain) {
    simpc m(parnodescription);
    m.atwait("a,b\r");
    m.atwait("a:x\r");
    askinputfile(m.s.dialogs);
    ASSERT_EQ(m.shots.size(), 2u);
    EXPECT_EQ(rowtext(m.shots[1], 13).substr(0, 16), "?Redo from start");
    EXPECT_EQ(m.s.run.infile, "A:X");
}

// Keys below "A" beep at the drive question; the drive A to D is taken without a
// confirmation, in either case; a key typed ahead is taken by the question.
TEST(InputDialog, DriveKeysAToDAndRefusedKeys) {
    for (const description* p : {&parnodescription, &stripnodescription}) {
        for (const char* key : {"a", "b", "c", "d", "A", "B", "C", "D"}) {
            simpc m(*p);
            m.atwait(std::string("x\r") + key);  // the drive key typed ahead
            askinputfile(m.s.dialogs);
            EXPECT_EQ(m.shots.size(), 1u);
            EXPECT_EQ(m.s.run.drive, isparno(*p) ? upcase(key) : text(key));
            EXPECT_EQ(beeps(m), 0);
        }
        simpc m(*p);
        m.atwait("x\r");
        m.atwait(std::string("1 \r\x1b\b@") + specialkey(scan::f1) + specialkey(scan::left) + "\x03" "c");
        askinputfile(m.s.dialogs);
        // Nine keys refused in one burst: one beep; the others come while it sounds and
        // are not queued after it.
        EXPECT_EQ(beeps(m), 1);
        EXPECT_EQ(m.s.run.drive, isparno(*p) ? "C" : "c");
        expectedscreen e = namequestion(*p, "x");
        if (isparno(*p)) {
            parnodrivequestion(e, "X");
            e.put(18, 57, "C");
        } else {
            stripnodrivequestion(e);
            e.put(18, 67, "c");
        }
        EXPECT_TRUE(samescreen(m.s.con.image(), e));
    }
}

TEST(InputDialog, OtherDriveIsConfirmedOrRefused) {
    // parno: the line is centred on row 25 in reverse video.
    simpc p(parnodescription);
    p.atwait("letter\r");
    p.atwait("e");
    tonerunsout(p);
    p.atwait(std::string("x") + specialkey(scan::f1) + "N");
    tonerunsout(p);
    p.atwait("e");
    p.atwait("y");
    askinputfile(p.s.dialogs);
    ASSERT_EQ(p.shots.size(), 5u);
    expectedscreen e = namequestion(parnodescription, "letter");
    parnodrivequestion(e, "LETTER");
    e.put(18, 62, "E");
    e.put(25, 5, "Do you really want the program to look for \"LETTER\" on drive \"E\" {Y/N}?", 'R');
    EXPECT_TRUE(samescreen(p.shots[2], e));
    expectedscreen again;  // "N": only the drive question, on a cleared screen
    parnodrivequestion(again, "LETTER");
    EXPECT_TRUE(samescreen(p.shots[3], again));
    // Two confirmations and "x"; F1 comes while the beep of "x" sounds and is left out.
    EXPECT_EQ(beeps(p), 3);
    EXPECT_EQ(p.s.run.infile, "E:LETTER");
    EXPECT_EQ(p.s.run.outfile, "E:LETTER.PNX");

    // stripno: the line fills row 25, so rows 1 to 24 move up and row 24 is reverse.
    simpc s(stripnodescription);
    s.atwait("letter\r");
    s.atwait("e");
    s.atwait("n");
    s.atwait("Q");
    s.atwait("Y");
    askinputfile(s.s.dialogs);
    ASSERT_EQ(s.shots.size(), 5u);
    expectedscreen f;
    f.put(9, 10, "Enter the name of the WORDSTAR file whose");
    f.put(11, 10, "paragraphs you want unnumbered? letter");
    stripnodrivequestion(f, 17);
    f.put(17, 67, "e");
    f.paint(24, 1, 80, 'R');
    f.put(25, 1, "Do you really want the program to look for the WORDSTAR file on drive \"e\" {Y/N}?", 'R');
    EXPECT_TRUE(samescreen(s.shots[2], f));
    expectedscreen g;
    stripnodrivequestion(g);
    EXPECT_TRUE(samescreen(s.shots[3], g));
    EXPECT_EQ(s.s.run.infile, "Q:letter");
    EXPECT_EQ(s.s.run.outfile, "Q:LETTER.PNX");
}

// parno's confirmation line grows with the name: from column 1 at 14 characters; a longer
// name is shortened in its middle so that the line stays 79 characters long and scrolls
// nothing. The drive question keeps the echo on row 18 the same way, from 25 characters
// on.
TEST(InputDialog, ParnoConfirmationLineFor6To15Characters) {
    struct lengthcase {
        std::string name;
        int column;
        std::string confirmed;  // as the confirmation line shows it
    };
    for (const lengthcase& c : {lengthcase{"letter", 5, "LETTER"},
                                lengthcase{"abcdefghijklmn", 1, "ABCDEFGHIJKLMN"},
                                lengthcase{"abcdefghijklmno", 1, "ABCDEF...KLMNO"}}) {
        SCOPED_TRACE(c.name);
        simpc m(parnodescription);
        m.atwait(c.name + "\r");
        m.atwait("e");
        m.atwait("y");
        askinputfile(m.s.dialogs);
        ASSERT_EQ(m.shots.size(), 3u);
        text name = upcase(c.name);
        text line = "Do you really want the program to look for \"" + c.confirmed + "\" on drive \"E\" {Y/N}?";
        expectedscreen e = namequestion(parnodescription, c.name);
        parnodrivequestion(e, name);
        e.put(18, 56 + static_cast<int>(name.size()), "E");
        e.put(25, c.column, line, 'R');
        EXPECT_TRUE(samescreen(m.shots[2], e));
        EXPECT_EQ(m.s.run.infile, "E:" + name);
    }
}

// The echo of the drive key stands two blanks after the closing quote, in column 80 at
// the most: up to 24 characters as typed, beyond that shortened to 24.
TEST(InputDialog, ParnoDriveEchoStaysOnRow18) {
    struct echocase {
        int length;
        std::string shown;
    };
    for (const echocase& c : {echocase{23, std::string(23, 'N')}, echocase{24, std::string(24, 'N')},
                              echocase{25, std::string(11, 'N') + "..." + std::string(10, 'N')},
                              echocase{255, std::string(11, 'N') + "..." + std::string(10, 'N')}}) {
        SCOPED_TRACE(c.length);
        simpc m(parnodescription);
        std::string name(static_cast<std::size_t>(c.length), 'n');
        m.atwait(name + "\r");
        m.atwait("b");
        askinputfile(m.s.dialogs);
        std::string row = rowtext(m.s.con.image(), 18);
        EXPECT_EQ(row.substr(9), "On which disk drive will the program find \"" + c.shown + "\"  B" +
                                     std::string(static_cast<std::size_t>(24 - c.shown.size()), ' '));
        EXPECT_EQ(m.s.run.infile, "B:" + upcase(name));
    }
}

TEST(InputDialog, BeepAfterTheSilentToneWaitsForIt) {
    simpc m(parnodescription);
    m.atwait("letter\r");
    m.atwait("b");
    askinputfile(m.s.dialogs);
    beep(m.s.con);
    ASSERT_EQ(m.tones().size(), 2u);
    EXPECT_EQ(m.tones()[0].hz, 32767);
    EXPECT_EQ(m.tones()[1].hz, 800);
    EXPECT_EQ(m.tones()[1].start, m.tones()[0].start + m.tones()[0].duration);
}

// ---- the output defaults dialog ----

expectedscreen defaultsscreen(const description& p) {
    expectedscreen e;
    std::string what = isparno(p) ? "numbered" : "unnumbered";
    e.put(5, 10, "The program default is to write the " + what + " WORDSTAR file");
    e.put(7, 10, "to the same disk it reads from -- in this case, it is drive \"B\"");
    e.put(10, 10, "Which drive would you like the program to write to?");
    return e;
}

struct defaultscase {
    std::vector<std::string> drivekeys;  // one step each
    const char* answer;
    const char* parnooutfile;
    const char* stripnooutfile;
    int parnobeeps;
};

const defaultscase defaultscases[] = {
    {{"b"}, "\r", "B:LETTER.PNX", "b:LETTER.PNX", 0},
    {{"c"}, ".doc\r", "C:LETTER.doc", "c:LETTER.doc", 0},
    {{"B"}, "document\r", "B:LETTER.doc", "B:LETTER.doc", 0},
    {{"B"}, "x\r", "B:LETTER.x", "B:LETTER.x", 0},
    {{"B"}, ".\r", "B:LETTER.", "B:LETTER.", 0},
    {{"B"}, "a.b.c\r", "B:LETTER.b.c", "B:LETTER.b.c", 0},
    {{"z"}, "\r", "Z:LETTER.PNX", "z:LETTER.PNX", 0},
    {{"\r", "d"}, "\r", "D:LETTER.PNX", "B:LETTER.PNX", 1},
    {{specialkey(scan::down), "d"}, "\r", "D:LETTER.PNX", "B:LETTER.PNX", 1},
};

TEST(DefaultsDialog, DrivesAndExtensions) {
    for (const defaultscase& c : defaultscases) {
        for (const description* p : {&parnodescription, &stripnodescription}) {
            SCOPED_TRACE(std::string(p->name) + " " + c.drivekeys[0] + " " + c.answer);
            bool parno = isparno(*p);
            simpc m(*p);
            m.s.run.drive = "B";
            m.s.run.outfile = "B:LETTER.PNX";
            // stripno takes a key below "A" at once: its extension question gets the next step.
            std::size_t drivesteps = parno ? c.drivekeys.size() : 1;
            for (std::size_t i = 0; i < drivesteps; ++i) m.atwait(c.drivekeys[i]);
            m.atwait(c.answer);
            askdefaults(m.s.dialogs);
            EXPECT_EQ(m.s.run.outfile, parno ? c.parnooutfile : c.stripnooutfile);
            EXPECT_EQ(beeps(m), parno ? c.parnobeeps : 0);
            EXPECT_EQ(m.s.run.drive, "B");
            EXPECT_TRUE(samescreen(m.s.con.image(), expectedscreen{}));  // ends on a clear screen
        }
    }
}

TEST(DefaultsDialog, ScreensOfBothPrograms) {
    for (const description* p : {&parnodescription, &stripnodescription}) {
        SCOPED_TRACE(p->name);
        bool parno = isparno(*p);
        simpc m(*p);
        m.s.run.drive = "B";
        m.s.run.outfile = "B:LETTER.PNX";
        m.atwait("\r");  // parno beeps; stripno takes drive B
        if (parno) m.atwait("c");
        m.atwait("\r");
        askdefaults(m.s.dialogs);
        ASSERT_EQ(m.shots.size(), parno ? 3u : 2u);
        EXPECT_TRUE(samescreen(m.shots[0], defaultsscreen(*p)));
        expectedscreen e = defaultsscreen(*p);
        e.put(10, 62, parno ? "C" : "B");
        e.put(17, 10, std::string("The default extension for the ") +
                          (parno ? "numbered" : "unnumbered") + " WORDSTAR file is \".PNX\"");
        e.put(20, 10, "What extension would you like? ");
        EXPECT_TRUE(samescreen(m.shots.back(), e));
    }
}

// Keys typed after the drive key are discarded before the extension question.
TEST(DefaultsDialog, KeysAfterTheDriveKeyAreDiscarded) {
    for (const description* p : {&parnodescription, &stripnodescription}) {
        simpc m(*p);
        m.s.run.drive = "B";
        m.s.run.outfile = "B:LETTER.PNX";
        m.keyboard.type("cdoc\r");  // the drive key taken at once, the rest typed ahead
        m.atwait("\r");
        askdefaults(m.s.dialogs);
        ASSERT_EQ(m.shots.size(), 1u);
        EXPECT_EQ(rowtext(m.shots[0], 20).substr(9, 32), "What extension would you like?  ");
        EXPECT_EQ(m.s.run.outfile, isparno(*p) ? "C:LETTER.PNX" : "c:LETTER.PNX");
    }
}

}  // namespace
