// The scanner over whole documents on the simulated drives: where it reads, where it stops,
// and the records it writes, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "copy/copycontext.h"
#include "platform/sim/simdrives.h"
#include "run/handler.h"
#include "copy/scanner.h"
#include "copy/writeout.h"
#include "tests/support/openstream.h"
#include "tests/support/simpc.h"
#include "tests/support/transform.h"

namespace {

const std::string zeros(255, '\0');
const std::string blanks(255, ' ');

std::string blanked(std::string t) {
    for (char& c : t)
        if (c == '_') c = ' ';
    return t;
}

// Lines of text with line ends, no paragraphs, exactly n bytes long.
std::string filler(std::size_t n, char letter = 'x') {
    std::string t;
    while (t.size() < n) t += std::string(40, letter) + "\r\n";
    t.resize(n);
    if (n > 0 && t.back() == '\r') t.back() = letter;
    return t;
}

// The text as the records read hold it: filled up with zero bytes to a whole record.
std::string padded(const std::string& text) {
    std::string r = text;
    r.resize((text.size() + 254) / 255 * 255, '\0');
    return r;
}

struct scancase {
    const char* name;
    std::string document;
    std::string copy;  // parno's and stripno's alike: no paragraph in these
};

const scancase cases[] = {
    {"empty input", "", zeros + blanks},
    {"text ends at a record end without character 26", filler(510), filler(510) + zeros + blanks},
    {"end mark with its record after the last line end", filler(200) + "\x1a",
     padded(filler(200) + "\x1a") + blanks},
    {"last line end with 10 characters after it in the last record",
     std::string(244, 'x') + "\ntail\x1a", padded(std::string(244, 'x') + "\ntail\x1a") + zeros + blanks},
    {"line end as the last character of the last record", "ab\x1a" + std::string(251, 'y') + "\n",
     "ab\x1a" + std::string(251, 'y') + "\n" + zeros + blanks},
    {"character 26 before the real end", filler(300) + "\x1a" + filler(100) + filler(1000, 'z'),
     (filler(300) + "\x1a" + filler(100) + filler(1000, 'z')).substr(0, 510) + blanks},
    {"character 0 before the real end: later records are not read",
     filler(30) + '\0' + filler(190) + std::string(34, 'y') + filler(1000),
     filler(30) + '\0' + filler(190) + std::string(34, 'y') + blanks},
    {"more asked for after the end mark: a fill reads until an end character",
     "\x1a" + std::string(243, 'y') + "\n" + std::string(10, 'y') + std::string(765, 'z'),
     "\x1a" + std::string(243, 'y') + "\n" + std::string(10, 'y') + std::string(765, 'z') +
         zeros + blanks},
    {"a line longer than one fill", std::string(4000, 'w') + "\x1a",
     padded(std::string(4000, 'w') + "\x1a") + blanks},
    {"no end mark, no line end, one record", std::string(100, 'q'),
     padded(std::string(100, 'q')) + blanks},
};

TEST(Scanner, CopiesAsTheScanningStepsRequire) {
    for (const scancase& c : cases) {
        for (const description* p : {&numberingprogram(), &unnumberingprogram()}) {
            SCOPED_TRACE(std::string(c.name) + " (" + p->name + ")");
            transformresult r = transform(*p, c.document);
            EXPECT_EQ(r.copy.size(), c.copy.size());
            EXPECT_EQ(r.copy, c.copy);
            EXPECT_LT(r.tail.size(), 128u);
            EXPECT_EQ(r.tail, std::string(r.tail.size(), '\0'));
        }
    }
}

// Text that fills whole records after the rule has changed it: the last record is blanks.
TEST(Scanner, ExactMultipleOfARecordAfterTheNumbers) {
    std::string doc = "Head", stripped = "Head";
    for (int n = 0; n < 51; ++n) {  // 51 numbers of five characters each make one record
        doc += blanked("\r\n_____12.__Para");
        stripped += blanked("\r\n_____Para");
    }
    doc += "\r\n\x1a";
    stripped += "\r\n\x1a";
    std::string expected = stripped + std::string(padded(doc).size() - doc.size(), '\0');
    ASSERT_EQ(expected.size() % 255, 0u);
    EXPECT_EQ(transform(unnumberingprogram(), doc).copy, expected + blanks);
}

TEST(Scanner, BothKindsOfLineEndInOrder) {
    std::string doc = blanked("Head\r\n_____A1\x8d\x8a_____B2\r\n_____C3\x8d\x8a_____D4\r\n\x1a");
    transformresult r = transform(numberingprogram(), doc);
    EXPECT_EQ(r.copy.substr(0, doc.size() + 16),
              blanked("Head\r\n_____1.__A1\x8d\x8a_____2.__B2\r\n_____3.__C3\x8d\x8a_____4.__D4\r\n\x1a"));
}

// A line end 10 characters before the end of the first fill: the rule asks for more, the
// scanner reads the next fill and meets the same line end again, now with the number whole.
TEST(Scanner, NumberAcrossTheFillBoundary) {
    std::string before = filler(1519) + "\n";
    std::string doc = before + blanked("_____12.__Text of the paragraph.\r\n") + filler(600) + "\x1a";
    ASSERT_EQ(before.size(), 1520u);
    for (const description* p : {&numberingprogram(), &unnumberingprogram()}) {
        SCOPED_TRACE(p->name);
        transformresult r = transform(*p, doc);
        std::string expected = before + (p->numbering ? blanked("_____1.__Text") : blanked("_____Text")) +
                               blanked(" of the paragraph.\r\n") + filler(600) + "\x1a";
        ASSERT_EQ(r.copy.substr(0, expected.size()), expected);
        // Then the rest of the last record read, zero bytes, and the blank fill.
        std::string rest = r.copy.substr(expected.size());
        std::size_t nonzero = rest.find_first_not_of('\0');
        EXPECT_EQ(rest.find_first_not_of(' ', nonzero), std::string::npos);
        EXPECT_EQ(r.copy.size() % 255, 0u);
    }
}

// The end of the input reached with an old number whose period is the last character of
// the last record: four blanks are appended and two of them stay after the five blanks.
TEST(Scanner, PeriodAsTheLastCharacterOfTheInput) {
    std::string head = "\x1a" + std::string(245, 'y') + "\n";
    std::string doc = head + blanked("_____12.");
    ASSERT_EQ(doc.size(), 255u);
    EXPECT_EQ(transform(unnumberingprogram(), doc).copy, head + blanked("_______") + zeros + " ");
    EXPECT_EQ(transform(numberingprogram(), doc).copy,
              head + blanked("_____1.____") + zeros + std::string(252, ' '));
}

}  // namespace

namespace {

// The scanner's failures reach the handler with the site of the failing step, each
// program's own; a write-protected copy is written on after a key, every record once.
struct sitecase {
    const char* name;
    diskcall call;
    int nth;  // counted from the start of scandocument
    bool fromthereon;  // a read that fails once only fails what was read ahead
    int parnosite;
    int stripnosite;
};

const sitecase sitecases[] = {
    {"reading a record", diskcall::readblocks, 1, true, 590, 580},
    {"writing in the flush", diskcall::writeblocks, 1, false, 920, 910},
    {"writing the last record", diskcall::writeblocks, 6, false, 770, 760},
};

std::string row(const std::string& t) { return t + std::string(80 - t.size(), ' '); }

// At the next wait for a key: the screen is kept in shot, then keys are typed.
void screenat(simpc& pc, const std::string& keys, std::string& shot) {
    pc.keyboard.script.push_back([&pc, &shot, keys] {
        shot = screentext(pc.s.con.image());
        pc.keyboard.type(keys);
    });
}

// A document of four full records and a fifth that holds the end mark: reads 1 to 5,
// writes 1 to 5 by the flush and 6, all blanks, as the last record.
const std::string fivedoc = filler(1100) + "\x1a";

TEST(ScannerFailures, SiteOfEachStepOnGenericScreen) {
    for (const sitecase& c : sitecases) {
        for (const description* p : {&numberingprogram(), &unnumberingprogram()}) {
            SCOPED_TRACE(std::string(c.name) + " (" + p->name + ")");
            simpc pc(*p);
            pc.disks.put("DOC.DOC", fivedoc);
            pc.s.files.openrecords(1, "A:DOC.DOC", 255);
            pc.s.files.openrecords(2, "A:DOC.PNX", 255);
            pc.faults.resetcounts();
            pc.faults.failat(c.nth, 57, c.fromthereon, c.call);
            std::string shot;
            screenat(pc, "x", shot);
            EXPECT_THROW(scandocument(pc.s.copying, p->rule), programend);
            int site = p->numbering ? c.parnosite : c.stripnosite;
            std::string expected = row("error #:  57 ") + "\n" +
                                   row("line:  " + std::to_string(site) + " ");
            for (int n = 3; n <= 25; ++n) expected += "\n" + row("");
            EXPECT_EQ(shot, expected);
        }
    }
}

TEST(ScannerFailures, WriteProtectedCopyWrittenOnAfterAKey) {
    std::string clean = transform(numberingprogram(), fivedoc).copy;
    for (int nth : {1, 3, 6}) {
        SCOPED_TRACE(nth);
        simpc pc(numberingprogram());
        pc.disks.put("DOC.DOC", fivedoc);
        pc.s.files.openrecords(1, "A:DOC.DOC", 255);
        pc.s.files.openrecords(2, "A:DOC.PNX", 255);
        pc.faults.resetcounts();
        pc.faults.failat(nth, 70, false, diskcall::writeblocks);
        std::string shot;
        screenat(pc, "y", shot);
        scandocument(pc.s.copying, pc.s.info.rule);
        pc.s.files.closeall();
        EXPECT_NE(shot.find("YOU ARE USING A WRITE-PROTECTED DISK"), std::string::npos);
        std::string copy = pc.disks.get("DOC.PNX");
        EXPECT_EQ(copy.substr(0, clean.size()), clean);
        EXPECT_EQ(copy.size() / 255, 6u);
    }
}

}  // namespace

namespace {

// No beep, no clearing: the dump goes on from where the progress line left the cursor, a
// tab in liner moving to its stop. Running out of memory at the move is code 14 and gets the
// dump too; at any other step it gets the generic screen.
TEST(ScannerFailures, MoveThatFailsGetsTheDump) {
    for (const description* p : {&numberingprogram(), &unnumberingprogram()}) {
        SCOPED_TRACE(p->name);
        for (bool outofmemory : {false, true}) {
            simpc pc(*p);
            session& s = pc.s;
            s.run.scan.liner().append(std::string("ab\tc"));
            s.run.scan.writestring().append(std::string("xyz"));
            s.run.scan.check = 3;
            placecursor(s.con, 10, 29);
            writetext(s.con, " 5 ", true);
            std::string shot;
            screenat(pc, "k", shot);
            if (outofmemory)
                EXPECT_THROW(attempt(s.route, p->sites.rulemove, [] { throw std::bad_alloc{}; }),
                             programend);
            else
                EXPECT_THROW(handlefailure(s, 5, p->sites.rulemove), programend);
            std::string expected;
            for (int n = 1; n <= 25; ++n) {
                const char* t = n == 10   ? "                             5 "
                                : n == 11 ? "error"
                                : n == 12 ? "liner$ = ab     c"
                                : n == 13 ? "check =  3 "
                                : n == 14 ? "writestring$ = xyz"
                                          : "";
                expected += (n > 1 ? "\n" : "") + row(t);
            }
            EXPECT_EQ(shot, expected);
            EXPECT_TRUE(pc.speaker.tones.empty());
        }
        simpc pc(*p);
        std::string shot;
        screenat(pc, "k", shot);
        EXPECT_THROW(attempt(pc.s.route, p->sites.flushwrite, [] { throw std::bad_alloc{}; }),
                     programend);
        EXPECT_EQ(shot.substr(0, 81 + 11),
                  row("error #:  14 ") + "\n" +
                      "line:  " + std::to_string(p->sites.flushwrite) + " ");
    }
}

}  // namespace

namespace {

// Gives the copy up at the first failure, as a copy from the shell does.
struct givingup final : failureroute {
    void fail(int code, int) override { throw failure{code}; }
};

// parno's copy of document with the record files' limit at limit, its records gathered in
// pieces or written one by one: the copy, or the code of the failure that ended it.
std::string limitedcopy(const std::string& document, std::uint64_t limit, bool gathered) {
    simdrives disks;
    disks.put("DOC.DOC", document);
    recordfiles files(disks, limit);
    copystream stream(disks, limit);
    copywriter records(files), pieces(stream);
    scanstate state;
    copycounts counts;
    givingup route;
    copycontext copying{files, gathered ? pieces : records, state, counts, numberingprogram().sites, route};
    try {
        files.openrecords(1, "A:DOC.DOC", doc::recordlength);
        if (gathered)
            openstream(stream, disks, "A:DOC.PNX");
        else
            files.openrecords(2, "A:DOC.PNX", doc::recordlength);
        scandocument(copying, numberingprogram().rule);
        files.closeall();
        stream.close();
    } catch (const failure& f) {
        return "failed with " + std::to_string(f.code);
    }
    return disks.get("DOC.PNX");
}

}  // namespace

// A copy whose numbers take it up to the last record: gathered in pieces, it ends where the
// records written one by one end. With the limit one byte past record 40's start, record 41
// is the last; the document fills 40 records, and its numbers add 251 to 257 characters. At
// 254 the last record ends in one blank; at 255 the blank record after it is one too many.
TEST(Scanner, CopyInPiecesUpToTheLastRecord) {
    constexpr std::uint64_t limit = 255 * 40 + 1;
    for (int renumbered = 0; renumbered <= 6; ++renumbered) {
        SCOPED_TRACE(renumbered);
        // Paragraphs 1 to 9 gain four characters each, 10 to 52 five, and those renumbered
        // after them, whose old number has one digit, one.
        std::string doc = "Head";
        for (int n = 1; n <= 52; ++n) doc += blanked("\r\n_____Para.");
        for (int n = 0; n < renumbered; ++n) doc += blanked("\r\n_____7.__Para.");
        doc += "\r\n" + filler(255 * 40 - 1 - doc.size() - 2) + "\x1a";
        ASSERT_EQ(doc.size(), 255u * 40);
        std::string pieces = limitedcopy(doc, limit, true);
        if (renumbered > 3) {
            EXPECT_EQ(pieces, "failed with 5");
            EXPECT_EQ(limitedcopy(doc, limit, false), "failed with 5");
            continue;
        }
        EXPECT_EQ(pieces, limitedcopy(doc, limit, false));
        if (renumbered == 3) {
            EXPECT_EQ(pieces.substr(255 * 41 - 2, 2), "\x1a ");
        }
    }
}
