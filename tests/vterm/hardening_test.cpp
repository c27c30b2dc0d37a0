// Both programs on a real terminal asked to stop from outside: SIGTERM, SIGHUP and SIGINT at
// every kind of wait and in the middle of a long document, and a terminal that goes away.
// Each way ends through the program's own end: the terminal given back, the document as it
// was, the copy in whole records.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/documents.h"
#include "tests/support/heldcall.h"
#include "tests/support/transform.h"
#include "tests/vterm/answers.h"
#include "tests/vterm/vtermsession.h"
#include "tests/support/hostfile.h"

namespace {

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// A document long enough that numbering it takes a while, the same in every test.
const std::string& longdocument() {
    static const std::string d = [] {
        documentshape shape;
        shape.bytes = 7000000;
        shape.zerosafterend = 0;
        return wordstardocument(20240611, shape);
    }();
    return d;
}

// The records that a whole run writes for the document.
const std::string& fullcopy(bool parno) {
    static const std::string numbered = transform(numberingprogram(), longdocument()).copy;
    static const std::string unnumbered = transform(unnumberingprogram(), longdocument()).copy;
    return parno ? numbered : unnumbered;
}

// A copy cut short holds n whole records of the full copy, then the rest of the last
// 128-byte block as zero bytes: 255 * n + (n mod 128) bytes.
::testing::AssertionResult wholerecords(const std::string& copy, const std::string& full) {
    std::size_t n = copy.size() / 255;
    if (copy.size() != 255 * n + n % 128)
        return ::testing::AssertionFailure() << "a copy of " << copy.size() << " bytes";
    if (copy.compare(0, 255 * n, full, 0, 255 * n) != 0)
        return ::testing::AssertionFailure() << "the " << n << " records differ from the full copy";
    if (copy.find_first_not_of('\0', 255 * n) != std::string::npos)
        return ::testing::AssertionFailure() << "the tail of the last block is not zero bytes";
    return ::testing::AssertionSuccess();
}

enum class stage { filename, drive, startnumber, help, document, notfound };

const char* stagename(stage w) {
    switch (w) {
    case stage::filename: return "filename";
    case stage::drive: return "drive";
    case stage::startnumber: return "startnumber";
    case stage::help: return "help";
    case stage::document: return "document";
    case stage::notfound: return "notfound";
    }
    return "?";
}

// A program run in a pseudo-terminal, brought to a stage; the long document is on its drive.
// In the middle of the document the program is held at its first write of the copy.
struct hardrun {
    // heldhangup: started with SIGHUP blocked, so that only the terminal tells it is gone.
    explicit hardrun(bool p, bool heldhangup = false)
        : parno(p),
          hold(),
          s(heldhangup ? NOHANGUP : p ? PARNO : STRIPNO,
            heldhangup ? std::vector<std::string>{p ? PARNO : STRIPNO} : std::vector<std::string>{},
            25, 80, hold.environment(HOLDCALL)) {
        writefile(s.directory() + "/LONG.DOC", longdocument());
    }

    // True once the program shows the stage.
    bool reach(stage w) {
        if (!s.waitfortext("press any other key to continue")) return false;
        if (w == stage::help) {
            s.type("?");
            return s.waitfortext("is a useful adjunct to WORDSTAR.");
        }
        s.type(" ");
        if (!s.waitfortext("Enter the name of the WORDSTAR file whose")) return false;
        if (w == stage::filename) return true;
        if (w == stage::drive) {
            s.type("LONG.DOC\r");
            return s.waitfortext(parno ? "On which disk drive" : "On which drive");
        }
        s.type(w == stage::notfound ? "A:NOFILE.DOC\r" : "A:LONG.DOC\r");
        if (parno) {
            if (!s.waitfortext("beginning paragraph number?")) return false;
            if (w == stage::startnumber) return true;
            s.type("1\r");
        }
        if (!s.waitfortext("if you want to change the program's defaults")) return false;
        if (w == stage::document) {
            s.type("n");
            return s.waitfor([this] { return hold.held(); }, 60000);
        }
        s.type("n");
        if (w == stage::notfound) return s.waitfortext("NOT FOUND");
        return s.waitfortext(parno ? "numbering paragraph" : "unnumbering paragraph", 20000);
    }

    std::string document() const { return readfile(s.directory() + "/LONG.DOC"); }
    std::string copy() const { return readfile(s.directory() + "/LONG.PNX"); }
    bool copyexists() const { return exists(s.directory() + "/LONG.PNX"); }
    // Whether a temporary (a name that begins with a period) is left beside the copy.
    bool temporaries() const {
        for (const auto& f : std::filesystem::directory_iterator(s.directory()))
            if (f.path().filename().string()[0] == '.') return true;
        return false;
    }

    // Lets a program held at its write go on.
    void letgo() { hold.letgo(); }

    bool parno;
    heldcall hold;
    vtermsession s;
};

struct stopcase {
    bool parno;
    stage at;
    int sig;
};

std::string casename(const ::testing::TestParamInfo<stopcase>& i) {
    const char* sig = i.param.sig == SIGTERM ? "sigterm" : i.param.sig == SIGHUP ? "sighup" : "sigint";
    return std::string(i.param.parno ? "parno_" : "stripno_") + stagename(i.param.at) + "_" + sig;
}

// Printed by name: the default would print the bytes of the struct, padding included.
void PrintTo(const stopcase& c, std::ostream* os) { *os << casename({c, 0}); }

struct Stopped : ::testing::TestWithParam<stopcase> {};

TEST_P(Stopped, EndsThroughEndProgram) {
    const stopcase& c = GetParam();
    {
        hardrun r(c.parno);
        ASSERT_TRUE(r.reach(c.at)) << r.s.screentext();
        r.s.signal(c.sig);
        // In the middle of the document the signal comes while the first write is held.
        if (c.at == stage::document) r.letgo();
        ASSERT_TRUE(r.s.waitforexit(30000)) << r.s.screentext();
        // A program asked to stop ends with the status of one the signal killed.
        EXPECT_EQ(r.s.exitcode(), 128 + c.sig);
        EXPECT_FALSE(r.s.altscreen());
        EXPECT_TRUE(r.s.cursorvisible());
        EXPECT_EQ(r.document(), longdocument());
        if (c.at != stage::document) {
            EXPECT_FALSE(r.copyexists());
            return;
        }
        // Stopped in the middle, the copy is given up: there was none, and none is left.
        EXPECT_FALSE(r.copyexists());
        EXPECT_FALSE(r.temporaries());
    }
}

std::vector<stopcase> stopcases() {
    std::vector<stopcase> out;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        for (stage w : {stage::filename, stage::drive, stage::startnumber, stage::help,
                        stage::document, stage::notfound})
            out.push_back({true, w, sig});
        for (stage w : {stage::drive, stage::document, stage::notfound})
            out.push_back({false, w, sig});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, Stopped, ::testing::ValuesIn(stopcases()), casename);

// The processor time of the children reaped so far.
double childseconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct lostcase {
    bool parno;
    stage at;
    bool heldhangup;
};

void PrintTo(const lostcase& c, std::ostream* os) {
    *os << (c.parno ? "parno " : "stripno ") << stagename(c.at) << (c.heldhangup ? " hangup held" : "");
}

struct LostTerminal : ::testing::TestWithParam<lostcase> {};

// The pseudo-terminal's master closed under the program: it ends within a bounded time and
// does not spin on the dead terminal meanwhile.
TEST_P(LostTerminal, TerminalGoneEndsTheProgram) {
    const lostcase& c = GetParam();
    hardrun r(c.parno, c.heldhangup);
    ASSERT_TRUE(r.reach(c.at)) << r.s.screentext();
    double before = childseconds();
    auto start = std::chrono::steady_clock::now();
    r.s.hangup();
    if (c.at == stage::document) r.letgo();
    ASSERT_TRUE(r.s.waitforexit(30000));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = childseconds() - before;
    // The terminal's hangup signal stops the program; held back, the lost terminal does.
    EXPECT_EQ(r.s.exitcode(), c.heldhangup ? 1 : 128 + SIGHUP);
    // The processor time is what the rest of the document takes at most, never a spin for
    // as long as the program lives.
    if (c.at != stage::document) {
        EXPECT_LT(cpu, 1.0) << "wall " << wall << " s";
    }
    EXPECT_EQ(r.document(), longdocument());
    // Told by the terminal alone, the program learns of it at the completion screen, with
    // the copy whole; stopped by the hangup signal in the middle, the copy is given up.
    if (c.at == stage::document) {
        EXPECT_FALSE(r.temporaries());
        if (c.heldhangup) {
            EXPECT_TRUE(wholerecords(r.copy(), fullcopy(c.parno)));
            EXPECT_EQ(r.copy().size() / 255, fullcopy(c.parno).size() / 255);
        } else {
            EXPECT_FALSE(r.copyexists());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, LostTerminal,
    ::testing::Values(lostcase{true, stage::filename, false}, lostcase{true, stage::help, false},
                      lostcase{true, stage::document, false}, lostcase{true, stage::notfound, false},
                      lostcase{false, stage::drive, false}, lostcase{false, stage::document, false},
                      lostcase{true, stage::filename, true}, lostcase{true, stage::startnumber, true},
                      lostcase{true, stage::document, true}, lostcase{false, stage::notfound, true},
                      lostcase{false, stage::document, true}),
    [](const ::testing::TestParamInfo<lostcase>& i) {
        return std::string(i.param.parno ? "parno_" : "stripno_") + stagename(i.param.at) +
               (i.param.heldhangup ? "_hangupheld" : "");
    });

// Hostile names typed on the real terminal, over the real drives: the not-found screen
// names them as typed (parno in upper case), and nothing appears in the directory.
TEST(TerminalNames, HostileNamesFindNothing) {
    struct namecase {
        const char* typed;
        const char* drivekey;  // "" when the name carries its drive
        const char* shown;     // row 8 from column 33
    };
    const namecase cases[] = {
        {"A:../x.doc", "", "\"A:../X.DOC\" NOT FOUND"},
        {"A:/etc/passwd", "", "\"A:/ETC/PASSWD\" NOT FOUND"},
        {"x.doc", "\u255A", "\"\u255A:X.DOC\" NOT FOUND"},  // the key of code 200
        {"x.doc", "[", "\"[:X.DOC\" NOT FOUND"},
    };
    for (const namecase& c : cases) {
        SCOPED_TRACE(c.typed);
        vtermsession s(PARNO);
        writefile(s.directory() + "/X.DOC", "     A paragraph.\r\n\x1a");
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        s.type(" ");
        ASSERT_TRUE(s.waitfortext("Enter the name of the WORDSTAR file whose")) << s.screentext();
        s.type(std::string(c.typed) + "\r");
        if (*c.drivekey != 0) {
            ASSERT_TRUE(s.waitfortext("On which disk drive")) << s.screentext();
            s.type(c.drivekey);
            ASSERT_TRUE(s.waitfortext("{Y/N}?")) << s.screentext();
            s.type("y");
        }
        ASSERT_TRUE(answered(s, {{"beginning paragraph number?", "1\r"},
                                 {"if you want to change the program's defaults", "n"}}));
        ASSERT_TRUE(s.waitfortext("NOT FOUND")) << s.screentext();
        EXPECT_EQ(s.row(8), std::string(32, ' ') + c.shown);
        s.type("e");
        ASSERT_TRUE(s.waitforexit()) << s.screentext();
        EXPECT_EQ(s.exitcode(), 1);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(s.directory()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"X.DOC"});
    }
}

}  // namespace
