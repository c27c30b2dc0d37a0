// Both programs end to end on a real terminal: the built binaries in a pseudo-terminal, each
// screen read whole, the copies compared byte for byte, and the disk failing underneath.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/expectedscreens.h"
#include "tests/vterm/answers.h"
#include "tests/vterm/vtermsession.h"
#include "tests/support/hostfile.h"

namespace {

namespace fs = std::filesystem;

std::string sample(const std::string& name) { return readfile(fs::path(SAMPLES) / name); }

// A whole screen as screentext gives it: 25 rows, each the texts placed at their columns,
// blanks elsewhere, trailing blanks dropped.
std::string screenof(std::initializer_list<placed> texts) { return screentextof(::screenof(texts)); }

// Waits for the whole screen; every cell in normal video.
void expectscreen(vtermsession& s, const std::string& want, const char* what) {
    ASSERT_TRUE(s.waitforscreen(want)) << what << ", the screen shows:\n"
                                       << s.screentext() << "\nwanted:\n"
                                       << want;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_FALSE(s.reverse(r, c)) << what << " " << r << "," << c;
}

// The program has ended with the status given and the terminal is as it was before: 0
// after the completion screen, 1 after a failure screen.
void expectterminalback(vtermsession& s, int status = 0) {
    ASSERT_NO_FATAL_FAILURE(endedwith(s, status));
    EXPECT_EQ(s.cursorshape(), VTERM_PROP_CURSORSHAPE_BLOCK);  // xterm's own, given back
}

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// The copy of text as the record files write it: 255-byte records, the last one filled up
// with blanks (a whole record of blanks when the text fills its records exactly), in a file
// that grows in 128-byte blocks.
std::string recordsof(std::string text) {
    text.append(255 - text.size() % 255, ' ');
    text.append((128 - text.size() % 128) % 128, '\0');
    return text;
}

// The first records of a copy, as they stand when the next write has failed.
std::string firstrecords(const std::string& copy, std::size_t n) {
    std::string s = copy.substr(0, 255 * n);
    s.append((128 - s.size() % 128) % 128, '\0');
    return s;
}

const std::string titlewait = "press any other key to continue";

const description& program(bool parno) { return parno ? parnodescription : stripnodescription; }

std::string titlescreen(bool parno) { return screentextof(::titlescreen(program(parno))); }

std::string namequestion(bool parno, const std::string& typed) {
    return screentextof(::namequestion(program(parno), typed));
}

const std::string offer = "press \"Y\" if you want to change the program's defaults";

std::string completionscreen(bool parno, const std::string& outfile, const std::string& six) {
    return screentextof(::completionscreen(program(parno), outfile, six));
}

// A document of our own with every kind of line the rules tell apart, and its copies
// written out by hand. It is shorter than one record, so the end of the input is known
// from the first record on and each line end has the record's zero bytes after it.
const std::string notes =
    "Notes\r\n"
    "     First point.\r\n"
    "      six blanks\r\n"
    "     12.  Old number\x8d\x8awraps on\r\n"
    "       seven blanks\r\n"
    "     \r\n"
    "    four\r\n"
    "      six again\r\n"
    "     3.5 litres\r\n"
    "\x1a";
// parno from 7: new numbers, an old one replaced, "3.5 " taken for an old number.
const std::string notesnumbered =
    "Notes\r\n"
    "     7.  First point.\r\n"
    "      six blanks\r\n"
    "     8.  Old number\x8d\x8awraps on\r\n"
    "       seven blanks\r\n"
    "     \r\n"
    "    four\r\n"
    "      six again\r\n"
    "     9.  litres\r\n"
    "\x1a";

const std::string agenda =
    "Agenda\r\n"
    "     1.  Opening.\r\n"
    "      six blanks\r\n"
    "     22.xyText\r\n"
    "     No number\r\n"
    "     5 apples\r\n"
    "     4\xae  Tail\x8a"
    "     9.  after a soft line end\r\n"
    "\x1a";
// stripno: the digits, the period (46 or 174) and the two characters after it go.
const std::string agendaunnumbered =
    "Agenda\r\n"
    "     Opening.\r\n"
    "      six blanks\r\n"
    "     Text\r\n"
    "     No number\r\n"
    "     5 apples\r\n"
    "     Tail\x8a"
    "     after a soft line end\r\n"
    "\x1a";

TEST(TerminalRuns, FixturesFitInOneRecord) {
    ASSERT_LT(notes.size(), 255u - 18u);
    ASSERT_LT(agenda.size(), 255u - 18u);
}

// parno from the title to the end, with the drive asked for and a starting number.
TEST(TerminalRuns, ParnoFullRun) {
    vtermsession s(PARNO);
    writefile(fs::path(s.directory()) / "NOTES.DOC", notes);
    expectscreen(s, titlescreen(true), "title");
    EXPECT_FALSE(s.cursorvisible());
    EXPECT_TRUE(s.altscreen());

    s.type("x");
    expectscreen(s, namequestion(true, ""), "file name question");
    EXPECT_TRUE(s.cursorvisible());
    EXPECT_EQ(s.cursorshape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
    EXPECT_EQ(s.cursorrow(), 12);
    EXPECT_EQ(s.cursorcolumn(), 40);

    s.type("notes.doc\r");
    std::string drive = screenof({
        {10, 10, "Enter the name of the WORDSTAR file whose"},
        {12, 10, "paragraphs you want numbered? notes.doc"},
        {18, 10, "On which disk drive will the program find \"NOTES.DOC\""},
    });
    expectscreen(s, drive, "drive question");
    EXPECT_FALSE(s.cursorvisible());

    s.type("a");
    std::string number = screenof({{10, 27, "beginning paragraph number? "}});
    expectscreen(s, number, "starting number");
    s.type("7\r");
    expectscreen(s, screenof({{10, 13, offer}}), "defaults offer");

    s.type("n");
    // While the tune plays the last progress line stays: the next paragraph's number.
    expectscreen(s, screenof({{10, 29, "numbering paragraph 10"}}), "progress line");
    expectscreen(s, completionscreen(true, "A:NOTES.PNX", " 8, 9"), "completion");
    EXPECT_FALSE(s.cursorvisible());

    s.type("q");
    expectterminalback(s);
    EXPECT_EQ(readfile(fs::path(s.directory()) / "NOTES.PNX"),
              recordsof(notesnumbered + zeros(255 - notes.size())));
    EXPECT_EQ(readfile(fs::path(s.directory()) / "NOTES.DOC"), notes);
}

// stripno with a name in lower case and a drive key in lower case: the copy's name in
// upper case, the document's left as typed.
TEST(TerminalRuns, StripnoFullRun) {
    vtermsession s(STRIPNO);
    writefile(fs::path(s.directory()) / "AGENDA.DOC", agenda);
    expectscreen(s, titlescreen(false), "title");

    s.type(" ");
    expectscreen(s, namequestion(false, ""), "file name question");
    s.type("agenda.doc\r");
    std::string drive = screenof({
        {10, 10, "Enter the name of the WORDSTAR file whose"},
        {12, 10, "paragraphs you want unnumbered? agenda.doc"},
        {18, 10, "On which drive will the program find this WORDSTAR file?"},
    });
    expectscreen(s, drive, "drive question");

    s.type("b");
    expectscreen(s, screenof({{10, 13, offer}}), "defaults offer");
    s.type("\r");
    expectscreen(s, screenof({{10, 29, "unnumbering paragraph 7"}}), "progress line");
    expectscreen(s, completionscreen(false, "B:AGENDA.PNX", " 2"), "completion");

    s.type("\x1bOA");  // a special key counts as any key
    expectterminalback(s);
    EXPECT_EQ(readfile(fs::path(s.directory()) / "AGENDA.PNX"),
              recordsof(agendaunnumbered + zeros(255 - agenda.size())));
    EXPECT_EQ(readfile(fs::path(s.directory()) / "AGENDA.DOC"), agenda);
}

// One quick run: the name typed with its drive, the defaults kept. Returns the copy.
std::string runquick(const char* program, const std::string& dir, const std::string& name,
                     const std::string& copyname, const char* start = "1") {
    bool parno = std::string(program) == PARNO;
    vtermsession s(program, {}, 25, 80, {}, {(fs::path(dir) / name).string()});
    EXPECT_TRUE(s.waitforrow(25, std::string(23, ' ') + titlewait)) << s.screentext();
    s.type("x");
    EXPECT_TRUE(s.waitfortext("paragraphs you want")) << s.screentext();
    s.type("a:" + name + "\r");
    if (parno) {
        EXPECT_TRUE(s.waitfortext("beginning paragraph number?")) << s.screentext();
        s.type(std::string(start) + "\r");
    }
    EXPECT_TRUE(s.waitfortext(offer)) << s.screentext();
    s.type("n");
    EXPECT_TRUE(s.waitfortext("press any key to return to system")) << s.screentext();
    s.type("x");
    EXPECT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_EQ(readfile(fs::path(dir) / name), readfile(fs::path(s.directory()) / name));
    return readfile(fs::path(s.directory()) / copyname);
}

// The text of a copy or a document up to and with its end-of-text mark.
std::string totheend(const std::string& d) { return d.substr(0, d.find('\x1a') + 1); }

// stripno gives back what parno numbered; parno over numbers from 1 changes nothing.
TEST(TerminalRuns, SamplesThereAndBack) {
    char pattern[] = "/tmp/roundXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path work(pattern);
    for (const char* name : {"LETTER", "STORY"}) {
        SCOPED_TRACE(name);
        std::string document = sample(std::string(name) + ".DOC");
        writefile(work / (std::string(name) + ".DOC"), document);
        std::string numbered = runquick(PARNO, work, std::string(name) + ".DOC",
                                        std::string(name) + ".PNX");
        EXPECT_NE(totheend(numbered), totheend(document));
        writefile(work / "NUMBERED.DOC", numbered);
        std::string back = runquick(STRIPNO, work, "NUMBERED.DOC", "NUMBERED.PNX");
        EXPECT_EQ(totheend(back), totheend(document));
        EXPECT_EQ(back.size() % 128, 0u);
    }
    std::string minutes = sample("MINUTES.DOC");
    writefile(work / "MINUTES.DOC", minutes);
    EXPECT_EQ(totheend(runquick(PARNO, work, "MINUTES.DOC", "MINUTES.PNX")), totheend(minutes));
    fs::remove_all(work);
}

// The disk fails under the real program: the copy's Nth record write (one system call a
// record) with a host error, and the screen that error stands for.
struct diskfault {
    const char* program;
    int at;
    int error;
    bool onward;
    std::string screen;
};

std::string diskfull() { return screentextof(failurescreen(screenkind::diskfull, parnodescription)); }

std::string mediaerror() { return screentextof(failurescreen(screenkind::mediaerror, parnodescription)); }

TEST(TerminalRuns, DiskFailsUnderTheCopy) {
    const diskfault cases[] = {
        {PARNO, 1, ENOSPC, false, diskfull()},   {PARNO, 2, ENOSPC, false, diskfull()},
        {PARNO, 2, EIO, false, mediaerror()},    {PARNO, 1, EIO, true, mediaerror()},
        {STRIPNO, 1, EDQUOT, false, diskfull()}, {STRIPNO, 1, EIO, false, mediaerror()},
    };
    for (const diskfault& f : cases) {
        bool parno = std::string(f.program) == PARNO;
        SCOPED_TRACE(std::string(f.program) + " write " + std::to_string(f.at) + " errno " +
                     std::to_string(f.error));
        const std::string& document = parno ? notes : agenda;
        std::string whole =
            recordsof((parno ? notesnumbered : agendaunnumbered) + zeros(255 - document.size()));
        // parno's copy: two records, one written in the scan and the last; stripno's: the last.
        ASSERT_EQ(whole.size(), parno ? 512u : 256u);
        vtermsession s(f.program, {}, 25, 80,
                       {std::string("LD_PRELOAD=") + FAILWRITE, "FAILWRITE_AT=" + std::to_string(f.at),
                        "FAILWRITE_ERRNO=" + std::to_string(f.error),
                        std::string("FAILWRITE_ONWARD=") + (f.onward ? "1" : "0")});
        writefile(fs::path(s.directory()) / "DOC.DOC", document);
        ASSERT_TRUE(s.waitforrow(25, std::string(23, ' ') + titlewait)) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitfortext("paragraphs you want")) << s.screentext();
        s.type("a:doc.doc\r");
        if (parno) {
            ASSERT_TRUE(s.waitfortext("beginning paragraph number?")) << s.screentext();
            s.type("7\r");
        }
        ASSERT_TRUE(s.waitfortext(offer)) << s.screentext();
        s.type("n");
        expectscreen(s, f.screen, "failure screen");
        s.type("e");
        expectterminalback(s, 1);
        EXPECT_EQ(readfile(fs::path(s.directory()) / "DOC.DOC"), document);
        EXPECT_EQ(readfile(fs::path(s.directory()) / "DOC.PNX"),
                  firstrecords(whole, static_cast<std::size_t>(f.at - 1)));
    }
}

// Too small a terminal: the notice until it has grown, then the program as ever.
TEST(TerminalRuns, ParnoWaitsForLargerTerminal) {
    vtermsession s(PARNO, {}, 23, 80);
    ASSERT_TRUE(s.waitfortext("at least 80 columns and 24 rows;\nthis one has 80 columns and 23 rows."))
        << s.screentext();
    s.resize(25, 80);
    expectscreen(s, titlescreen(true), "title after the resize");
    s.type("x");
    expectscreen(s, namequestion(true, ""), "file name question");
    s.signal(SIGTERM);
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_FALSE(s.altscreen());
    EXPECT_TRUE(s.cursorvisible());
}

// The line input's cursor: an underline while it overwrites, a block while it inserts.
TEST(TerminalRuns, CursorShapeOfLineInput) {
    vtermsession s(PARNO);
    ASSERT_TRUE(s.waitforrow(25, std::string(23, ' ') + titlewait)) << s.screentext();
    EXPECT_FALSE(s.cursorvisible());
    s.type("x");
    auto shown = [&](int shape, int column) {
        return s.waitfor([&] {
            return s.cursorvisible() && s.cursorshape() == shape && s.cursorrow() == 12 &&
                   s.cursorcolumn() == column;
        });
    };
    EXPECT_TRUE(shown(VTERM_PROP_CURSORSHAPE_UNDERLINE, 40)) << s.cursorshape();
    s.type("ac\x1bOD\x1b[2~b");  // Left, Ins, b: inserted before the c
    ASSERT_TRUE(s.waitforrow(12, "         paragraphs you want numbered? abc")) << s.screentext();
    EXPECT_TRUE(shown(VTERM_PROP_CURSORSHAPE_BLOCK, 42)) << s.cursorshape();
    s.type("\x1b[2~");
    EXPECT_TRUE(shown(VTERM_PROP_CURSORSHAPE_UNDERLINE, 42)) << s.cursorshape();
    s.type("\x03");  // the break key ends the program from the line input
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_FALSE(s.altscreen());
    EXPECT_TRUE(s.cursorvisible());
    EXPECT_EQ(s.cursorshape(), VTERM_PROP_CURSORSHAPE_BLOCK);
}

}  // namespace
