// Both programs run whole on the simulated PC: the copy byte for byte, parno's starting
// number, a missing document, a restart after a drive that is not ready, the refusal of a
// copy that would be the document itself, keys typed ahead, the completion list and *Break.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "parno/description.h"
#include "stripno/description.h"
#include "tests/support/transform.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/responder.h"

namespace {


// The copy's file as the drives hold it: the records and the rest of their last block.
std::string copyfile(const transformresult& t) { return t.copy + t.tail; }

std::string sample(const std::string& name) {
    std::ifstream in(std::string(PARNO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A heading, a paragraph without a number, a six-blank line and a paragraph with an old
// number; the text ends at character 26 in the first record.
const std::string fixture =
    "Head\r\n     First.\r\n      six\r\n     7.  Second\r\n\x1a";

// The copies of the fixture, worked out by hand. parno: "1.  " inserted after the five
// blanks and "7." renumbered "2."; the 259 bytes of the read record and the insertion make
// two records, the second 4 bytes and 251 blanks, and the file ends at its 128-byte block.
std::string parnofixturecopy() {
    std::string text = "Head\r\n     1.  First.\r\n      six\r\n     2.  Second\r\n\x1a";
    std::string copy = text + std::string(255 - fixture.size(), '\0');
    copy += std::string(510 - copy.size(), ' ');
    return copy + std::string(2, '\0');
}

// stripno: "7.  " removed; 251 bytes make one record with 4 blanks, in a file of 256.
std::string stripnofixturecopy() {
    std::string text = "Head\r\n     First.\r\n      six\r\n     Second\r\n\x1a";
    std::string copy = text + std::string(255 - fixture.size(), '\0') + "    ";
    return copy + std::string(1, '\0');
}

// The title, the name (with its drive, so that no drive question comes) and, for parno, the
// starting number; the defaults are kept.
void scripttodefaults(simpc& m, const std::string& name, const std::string& start = "1") {
    m.answer("version 2.00", "x");
    m.answer("Enter the name of the WORDSTAR file whose", name + "\r");
    if (isparno(m.s.info)) m.answer("beginning paragraph number? ", start + "\r", 10);
}

// The defaults dialog asked for and answered: the copy's drive and extension ("" keeps it).
void scriptdefaults(simpc& m, const std::string& drive, const std::string& extension = "") {
    m.answer("if you want to change the program's defaults", "y", 10);
    m.answer("Which drive would you like the program to write to?", drive, 10);
    m.answer("What extension would you like", extension + "\r", 20);
}

void scriptcompletion(simpc& m) {
    m.answer(isparno(m.s.info) ? "numbering completed" : "unnumbering completed", "x", 10);
}

void scriptwholerun(simpc& m, const std::string& name, const std::string& start = "1") {
    scripttodefaults(m, name, start);
    m.answer("if you want to change the program's defaults", "n", 10);
    scriptcompletion(m);
}

// Ended through endprogram with the status given: every file closed, the document as it was.
void endedclean(simpc& m, const std::string& document, const std::string& bytes,
                int status = exitstatus::completed) {
    EXPECT_FALSE(m.scriptranout);
    EXPECT_EQ(m.status, status);
    EXPECT_EQ(m.disks.openfiles(), 0);
    EXPECT_EQ(m.disks.get(document), bytes);
}

const description* const programs[] = {&parnodescription, &stripnodescription};

TEST(Programs, CopyTheHandCheckedFixtureAndSample) {
    for (const description* p : programs) {
        SCOPED_TRACE(p->name);
        simpc m(*p);
        m.disks.put("FIX.DOC", fixture);
        scriptwholerun(m, "A:FIX.DOC");
        m.run();
        endedclean(m, "FIX.DOC", fixture);
        EXPECT_EQ(m.disks.get("FIX.PNX"), isparno(*p) ? parnofixturecopy() : stripnofixturecopy());

        const std::string letter = sample("LETTER.DOC");
        ASSERT_FALSE(letter.empty());
        simpc l(*p);
        l.disks.put("LETTER.DOC", letter);
        scriptwholerun(l, "A:LETTER.DOC");
        l.run();
        endedclean(l, "LETTER.DOC", letter);
        EXPECT_EQ(l.disks.get("LETTER.PNX"), copyfile(transform(*p, letter)));
    }
}

TEST(Programs, CompletionListsTheSixSpaceLinesOfRealDocument) {
    const std::string letter = sample("LETTER.DOC");
    for (const description* p : programs) {
        SCOPED_TRACE(p->name);
        simpc m(*p);
        m.disks.put("LETTER.DOC", letter);
        scripttodefaults(m, "A:LETTER.DOC");
        m.answer("if you want to change the program's defaults", "n", 10);
        transformresult t = transform(*p, letter);
        ASSERT_EQ(t.sixlist.size(), 1u);
        expectedscreen e = completionscreen(*p, "A:LETTER.PNX");
        e.put(19, 5, "possible erroneous six space paragraph(s)");
        e.put(20, 5, "before paragraph(s): " + text(numberchars(t.sixlist[0], {}).view()) + " ");
        m.looks(e);
        m.type("x");
        m.run();
        endedclean(m, "LETTER.DOC", letter);
    }
}

TEST(Programs, ParnoStartingNumbers) {
    struct startcase {
        const char* typed;
        int16 first;
    };
    const startcase cases[] = {{"0", 1}, {"-5", 1}, {"", 1}, {"2.5", 3}, {"9", 9}};
    for (const startcase& c : cases) {
        SCOPED_TRACE(std::string("answer \"") + c.typed + "\"");
        simpc m(parnodescription);
        m.disks.put("FIX.DOC", fixture);
        scriptwholerun(m, "A:FIX.DOC", c.typed);
        m.run();
        endedclean(m, "FIX.DOC", fixture);
        std::string copy = m.disks.get("FIX.PNX");
        EXPECT_EQ(copy, copyfile(transform(parnodescription, fixture, c.first)));
        EXPECT_NE(copy.find("\n     " + std::to_string(c.first) + ".  First."), std::string::npos);
    }

    // 40000 is no 16-bit number: the input says so and asks again.
    simpc m(parnodescription);
    m.disks.put("FIX.DOC", fixture);
    scripttodefaults(m, "A:FIX.DOC", "40000");
    m.shows("Overflow", 11);
    m.answer("?Redo from start", "4\r", 12);
    m.answer("if you want to change the program's defaults", "n", 10);
    scriptcompletion(m);
    m.run();
    endedclean(m, "FIX.DOC", fixture);
    EXPECT_EQ(m.disks.get("FIX.PNX"), copyfile(transform(parnodescription, fixture, 4)));
}

TEST(Programs, MissingDocumentThenAnotherNameOrExit) {
    for (const description* p : programs) {
        SCOPED_TRACE(p->name);
        const bool parno = isparno(*p);
        expectedscreen notfound = failurescreen(screenkind::notfound, *p, "A:NOSUCH.DOC");

        // Another key: the file name question on a cleared screen, then the whole run.
        simpc m(*p);
        m.disks.put("FIX.DOC", fixture);
        scripttodefaults(m, "A:NOSUCH.DOC", "3");
        m.answer("if you want to change the program's defaults", "n", 10);
        m.looks(notfound);
        m.type(specialkey(scan::f1));  // F1 is any other key
        expectedscreen question;
        question.put(10, 10, "Enter the name of the WORDSTAR file whose");
        question.put(12, 10, parno ? "paragraphs you want numbered? " : "paragraphs you want unnumbered? ");
        m.looks(question);
        m.type("A:FIX.DOC\r");
        if (parno) m.answer("beginning paragraph number? ", "1\r", 10);
        m.answer("if you want to change the program's defaults", "n", 10);
        scriptcompletion(m);
        m.run();
        endedclean(m, "FIX.DOC", fixture);
        EXPECT_FALSE(m.disks.has("NOSUCH.PNX"));  // tested before anything was created
        EXPECT_EQ(m.disks.get("FIX.PNX"), copyfile(transform(*p, fixture)));

        // "e" ends the program on a cleared screen.
        simpc e(*p);
        scripttodefaults(e, "A:NOSUCH.DOC");
        e.answer("if you want to change the program's defaults", "n", 10);
        e.answer("NOT FOUND", "e", 8);
        e.run();
        EXPECT_FALSE(e.scriptranout);
        EXPECT_TRUE(samescreen(e.s.con.image(), expectedscreen()));
        EXPECT_TRUE(e.disks.names().empty());
    }
}

// A document of several records and four paragraphs, so that parno's numbers 1 to 4 and 5 to
// 8 take as many characters and a copy of either fills the same records.
std::string fourparagraphs() {
    std::string d;
    for (int i = 1; i <= 4; ++i) {
        d += "     Paragraph " + std::to_string(i) + " begins here";
        for (int j = 0; j < 8; ++j) d += "\x8d\x8awith a soft line that goes on and on";
        d += "\r\n";
    }
    return d + "\x1a";
}

// The numbers the progress line on row 10 has shown, in order.
std::vector<int> progressnumbers(const simpc& m) {
    std::vector<int> numbers;
    for (const std::string& row : m.display.progress) {
        std::size_t at = row.find("numbering paragraph ");
        if (at == std::string::npos || row.find_first_of("0123456789") == std::string::npos) continue;
        numbers.push_back(std::stoi(row.substr(at + 20)));
    }
    return numbers;
}

TEST(Programs, RestartAfterNotReadyBeginsFreshRun) {
    const std::string doc = fourparagraphs();
    for (const description* p : programs) {
        SCOPED_TRACE(p->name);
        const bool parno = isparno(*p);
        // Drive B goes not ready at the second record written; after a key the file name
        // question comes again, then (parno) the starting number.
        simpc m(*p);
        m.disks.put("B:DOC.DOC", doc);
        m.faults.failat(2, err::notready, false, diskcall::writeblocks);
        scripttodefaults(m, "B:DOC.DOC", "1");
        m.answer("if you want to change the program's defaults", "n", 10);
        m.answer("DISK NOT READY", "x", parno ? 8 : 7);
        m.answer("Enter the name of the WORDSTAR file whose", "B:DOC.DOC\r");
        if (parno) m.answer("beginning paragraph number? ", "5\r", 10);
        m.answer("if you want to change the program's defaults", "n", 10);
        scriptcompletion(m);
        m.run();
        endedclean(m, "B:DOC.DOC", doc);
        EXPECT_EQ(m.disks.get("B:DOC.PNX"), copyfile(transform(*p, doc, 5)));
        // The progress line of the fresh run starts again from its first paragraph: the
        // abandoned run had shown one paragraph done.
        std::vector<int> expected = parno ? std::vector<int>{2, 6, 7, 8} : std::vector<int>{2, 2, 3, 4};
        EXPECT_EQ(progressnumbers(m), expected);

        // The output drive chosen in the defaults dialog is not ready: the opening fails
        // after the document was opened, and the next run writes to drive A.
        simpc d(*p);
        d.disks.put("DOC.DOC", doc);
        d.disks.ownfolder('C');
        d.disks.flags('C').notready = true;
        scripttodefaults(d, "A:DOC.DOC");
        scriptdefaults(d, "C");
        d.answer("DISK NOT READY", "x");
        d.answer("Enter the name of the WORDSTAR file whose", "A:DOC.DOC\r");
        if (parno) d.answer("beginning paragraph number? ", "1\r", 10);
        d.answer("if you want to change the program's defaults", "n", 10);
        scriptcompletion(d);
        d.run();
        endedclean(d, "DOC.DOC", doc);
        EXPECT_EQ(d.disks.get("DOC.PNX"), copyfile(transform(*p, doc)));
    }
}

TEST(Programs, WriteProtectedOrFullOutputDisk) {
    const std::string doc = fourparagraphs();
    for (const description* p : programs) {
        SCOPED_TRACE(p->name);
        const std::string full = copyfile(transform(*p, doc));
        // The copy goes to drive B, a disk of its own that is write-protected; the disk is
        // changed while the screen shows, and the failed opening is done again.
        simpc m(*p);
        m.disks.put("DOC.DOC", doc);
        m.disks.ownfolder('B');
        m.disks.flags('B').writeprotected = true;
        scripttodefaults(m, "A:DOC.DOC");
        scriptdefaults(m, "B");
        m.answer("YOU ARE USING A WRITE-PROTECTED DISK", "", 8);
        m.step([&m] { m.disks.flags('B').writeprotected = false; });
        m.type("x");
        scriptcompletion(m);
        m.run();
        endedclean(m, "DOC.DOC", doc);
        EXPECT_EQ(m.disks.get("B:DOC.PNX"), full);

        // A disk with room for two records: the disk-full screen, any key ends, and the
        // copy keeps the records written before.
        simpc f(*p);
        f.disks.put("DOC.DOC", doc);
        f.disks.ownfolder('B');
        f.disks.flags('B').capacity = 512;
        scripttodefaults(f, "A:DOC.DOC");
        scriptdefaults(f, "B");
        f.answer("DISK IS FULL", "x", 7);
        f.run();
        endedclean(f, "DOC.DOC", doc, exitstatus::failed);
        EXPECT_EQ(f.disks.get("B:DOC.PNX"), full.substr(0, 510) + std::string(2, '\0'));

        // The same room left on a disk whose other files lie in another folder than the copy.
        simpc g(*p);
        g.disks.putother("OLD.DIR");
        g.disks.put("OLD.DIR/DOC.DOC", doc);
        g.disks.ownfolder('B');
        g.disks.putother("B:OLD.DIR");
        g.disks.putother("B:OTHER.DIR");
        g.disks.put("B:OTHER.DIR/KEEP.DOC", std::string(384, 'k'));
        g.disks.flags('B').capacity = 512 + 384;
        scripttodefaults(g, "A:\\OLD.DIR\\DOC.DOC");
        scriptdefaults(g, "B");
        g.answer("DISK IS FULL", "x", 7);
        g.run();
        endedclean(g, "OLD.DIR/DOC.DOC", doc, exitstatus::failed);
        EXPECT_EQ(g.disks.get("B:OLD.DIR/DOC.PNX"), full.substr(0, 510) + std::string(2, '\0'));
    }
}

TEST(Programs, CopyThatWouldBeTheDocumentIsRefused) {
    struct samecase {
        const char* form;
        const description* program;
        const char* stored;    // the document on the drives
        const char* typed;     // the answer to the file name question
        const char* drive;     // the defaults dialog's drive, "" when it is not run
        const char* extension;
    };
    const samecase cases[] = {
        {"the extension is PNX already", &parnodescription, "LETTER.PNX", "A:LETTER.PNX", "", ""},
        {"the extension is PNX already", &stripnodescription, "LETTER.PNX", "a:letter.pnx", "", ""},
        {"the document's own drive and extension", &parnodescription, "LETTER.DOC", "A:LETTER.DOC", "A", "DOC"},
        {"another letter for the same folder", &parnodescription, "LETTER.DOC", "A:LETTER.DOC", "B", "DOC"},
        {"another letter for the same folder", &stripnodescription, "LETTER.DOC", "A:LETTER.DOC", "D", ".DOC"},
        {"two spellings of one name", &stripnodescription, "LETTER.DOC", "a:letter.doc", "A", "doc"},
    };
    for (const samecase& c : cases) {
        for (const char* key : {"E", "x"}) {
            SCOPED_TRACE(std::string(c.program->name) + ": " + c.form + ", key " + key);
            simpc m(*c.program);
            m.disks.put(c.stored, fixture);
            scripttodefaults(m, c.typed);
            if (*c.drive) {
                scriptdefaults(m, c.drive, c.extension);
            } else {
                m.answer("if you want to change the program's defaults", "n", 10);
            }
            m.looks(failurescreen(screenkind::samefile, *c.program));
            m.type(key);
            if (*key == 'x') {
                // Back at the file name question; *Break ends the program there.
                m.shows("Enter the name of the WORDSTAR file whose", 10);
                m.step([&m] { m.keyboard.ctrlbreak(); });
            }
            m.run();
            endedclean(m, c.stored, fixture, *key == 'x' ? exitstatus::broken : exitstatus::failed);
            EXPECT_EQ(m.disks.names().size(), 1u);
            EXPECT_EQ(m.s.endedbybreak, *key == 'x');
        }
    }
}

TEST(Programs, KeysTypedAheadOpenTheDefaultsDialog) {
    struct answered {
        std::string shown;
        std::string keys;
        int row;  // 0: anywhere on the screen
    };
    struct aheadcase {
        const char* what;
        const description* program;
        std::vector<answered> answers;  // after the name
        const char* shown;
        const char* copyname;
        std::string copy;
    } cases[] = {
        {"stripno: the second \"Y\" at the drive confirmation is taken by the defaults offer",
         &stripnodescription,
         {{"On which drive", "e", 18},
          {"{Y/N}?", "YY", 0},
          {"Which drive would you like the program to write to?", "B", 10},
          {"What extension would you like", "OUT\r", 20}},
         "the unnumbered file is B:FIX.OUT",
         "FIX.OUT",
         stripnofixturecopy()},
        {"parno discards the second \"Y\" before the starting number question; a \"y\" typed right "
         "after the number opens the dialog without waiting",
         &parnodescription,
         {{"On which disk drive", "e", 18},
          {"{Y/N}?", "YY", 25},
          {"beginning paragraph number? ", "1\ry", 10},
          {"Which drive would you like the program to write to?", "A", 10},
          {"What extension would you like", "\r", 20}},
         "the numbered file is A:FIX.PNX",
         "FIX.PNX",
         parnofixturecopy()},
    };
    for (const aheadcase& c : cases) {
        SCOPED_TRACE(c.what);
        simpc m(*c.program);
        m.disks.put("FIX.DOC", fixture);
        m.disks.flags('E').nodrive = false;  // drive E shares the folder of A to D
        m.answer("version 2.00", "x");
        m.answer("Enter the name of the WORDSTAR file whose", "fix.doc\r");
        for (const answered& a : c.answers) m.answer(a.shown, a.keys, a.row);
        m.shows(c.shown, 15);
        scriptcompletion(m);
        m.run();
        endedclean(m, "FIX.DOC", fixture);
        EXPECT_EQ(m.disks.get(c.copyname), c.copy);
    }
}

TEST(Programs, BreakAtTheFileNameQuestionEndsAndLeavesTheScreen) {
    for (const description* p : programs) {
        SCOPED_TRACE(p->name);
        simpc m(*p);
        m.answer("version 2.00", "x");
        m.shows("Enter the name of the WORDSTAR file whose", 10);
        m.type("LET");
        m.step([&m] { m.keyboard.ctrlbreak(); });
        m.run();
        EXPECT_FALSE(m.scriptranout);
        EXPECT_TRUE(m.s.endedbybreak);
        EXPECT_EQ(m.disks.openfiles(), 0);
        std::string shown = m.screen();
        EXPECT_NE(shown.find("Enter the name of the WORDSTAR file whose"), std::string::npos) << shown;
        EXPECT_NE(rowtext(m.s.con.image(), 12).find("? LET"), std::string::npos) << shown;
        EXPECT_EQ(rowtext(m.s.con.image(), 13).substr(0, 7), "*Break ") << shown;
    }
}

}  // namespace
