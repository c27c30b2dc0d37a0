// parno on the real drives ended where its screen tells nothing (a signal, the terminal
// gone) in the middle of a copy held at a write the test chooses, over an earlier copy or
// none, with room for both on the disk and without; and a document cut short while it is
// read, in the interactive run and from the shell.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "parno/description.h"
#include "tests/support/builtprogram.h"
#include "tests/support/documents.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/heldcall.h"
#include "tests/support/hostfile.h"
#include "tests/vterm/answers.h"
#include "tests/vterm/vtermsession.h"

namespace {

namespace fs = std::filesystem;

// PARNO_PROGRAMS names another folder of programs to try the same cases on.
std::string parno() { return builtprogram(PARNO); }

// A document of several hundred records, so that a copy held at its fifth write is in its
// middle.
const std::string& document() {
    static const std::string d = [] {
        documentshape shape;
        shape.bytes = 600000;
        shape.zerosafterend = 0;
        shape.oddities = false;
        return wordstardocument(20270102, shape);
    }();
    return d;
}

// An earlier copy, longer than the new one, that no run made.
std::string earliercopy() { return std::string(1200000, 'E'); }

// Until the program waits at the held call; false when it ended without reaching it.
bool reached(heldcall& hold, vtermsession& s) {
    s.waitfor([&] { return hold.held() || s.ended(); }, 60000);
    return hold.held();
}

// parno from the title screen to the copy of A:LONG.DOC, the defaults kept.
::testing::AssertionResult tocopy(vtermsession& s) {
    return answered(s, parnofromtitle("A:LONG.DOC"));
}

// The names in folder that begin with a period: temporaries left behind.
std::vector<std::string> hidden(const std::string& folder) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string()[0] == '.') r.push_back(e.path().filename());
    return r;
}

struct stopcase {
    bool hangup;   // the terminal closed, else SIGTERM
    bool earlier;  // an earlier copy of the name is there
};

// The copy held at its fifth write and the program stopped there: the name keeps what it
// held (nothing, or the earlier copy), and no temporary is left.
void stopthecopy(const stopcase& c, const std::string& drive) {
    SCOPED_TRACE(std::string(c.hangup ? "hangup" : "SIGTERM") + (c.earlier ? ", earlier copy" : ", no copy"));
    heldcall hold("pwrite", 5);
    std::vector<std::string> args;
    if (!drive.empty()) args = {"--drive", "A=" + drive};
    vtermsession s(parno(), args, 25, 80, hold.environment(HOLDCALL));
    std::string folder = drive.empty() ? s.directory() : drive;
    writefile(folder + "/LONG.DOC", document());
    if (c.earlier) writefile(folder + "/LONG.PNX", earliercopy());
    ASSERT_TRUE(tocopy(s));
    ASSERT_TRUE(reached(hold, s)) << s.screentext();
    if (c.hangup)
        s.hangup();
    else
        s.signal(SIGTERM);
    hold.letgo();
    ASSERT_TRUE(s.waitforexit(30000));
    EXPECT_EQ(s.exitcode(), 128 + (c.hangup ? SIGHUP : SIGTERM));
    EXPECT_TRUE(readfile(folder + "/LONG.DOC") == document());
    if (c.earlier && drive.empty()) {
        std::string now = readfile(folder + "/LONG.PNX");
        EXPECT_TRUE(now == earliercopy()) << "the earlier copy is now " << now.size() << " bytes";
    } else {
        // Without room for both the copy is written in place: what it wrote goes.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/LONG.PNX")));
    }
    EXPECT_EQ(hidden(folder), std::vector<std::string>{});
}

TEST(StoppedCopy, LeavesTheNameAsItWas) {
    for (bool earlier : {false, true})
        for (bool hangup : {false, true}) stopthecopy({hangup, earlier}, "");
}

// A disk with room for the document and the earlier copy but not for a second copy beside
// it: written in place, and removed at the stop.
TEST(StoppedCopy, WithoutRoomForBothLeavesNoHalfCopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    std::string t = (fs::temp_directory_path() / "smalldiskXXXXXX").string();
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    std::string size = "size=" + std::to_string(document().size() + earliercopy().size() + 256 * 1024);
    ASSERT_EQ(::mount("tmpfs", t.c_str(), "tmpfs", 0, size.c_str()), 0) << std::strerror(errno);
    for (bool hangup : {false, true}) {
        stopthecopy({hangup, true}, t);
        std::error_code e;
        for (const auto& f : fs::directory_iterator(t)) fs::remove_all(f.path(), e);
    }
    EXPECT_EQ(::umount(t.c_str()), 0);
    ::rmdir(t.c_str());
}

// The document cut to 100,000 bytes while the run is held at its second read (the first
// after the test of its opening): the media-error screen, exit 1, and no whole copy.
TEST(ShrunkDocument, FailsTheInteractiveRun) {
    heldcall hold("pread", 2);
    vtermsession s(parno(), {}, 25, 80, hold.environment(HOLDCALL));
    std::string doc = s.directory() + "/LONG.DOC";
    writefile(doc, document());
    ASSERT_TRUE(tocopy(s));
    ASSERT_TRUE(reached(hold, s)) << s.screentext();
    ASSERT_EQ(::truncate(doc.c_str(), 100000), 0);
    hold.letgo();
    EXPECT_TRUE(s.waitforscreen(screentextof(failurescreen(screenkind::mediaerror, parnodescription)), 30000))
        << s.screentext();
    s.type("x");
    ASSERT_TRUE(s.waitforexit(30000));
    EXPECT_EQ(s.exitcode(), 1);
    EXPECT_EQ(hidden(s.directory()), std::vector<std::string>{});
}

// From the shell: one line that says so, exit 1, and no copy.
TEST(ShrunkDocument, FailsTheCopyFromTheShell) {
    heldcall hold("pread", 1);
    // There before the program starts: it copies at once.
    vtermsession s(parno(), {"LONG.DOC"}, 25, 80, hold.environment(HOLDCALL),
                   {hold.put("LONG.DOC", document())});
    std::string doc = s.directory() + "/LONG.DOC";
    ASSERT_TRUE(reached(hold, s)) << s.screentext();
    ASSERT_EQ(::truncate(doc.c_str(), 100000), 0);
    hold.letgo();
    ASSERT_TRUE(s.waitforexit(30000));
    EXPECT_EQ(s.exitcode(), 1);
    EXPECT_EQ(s.row(1), "parno: LONG.DOC: it changed while it was read") << s.screentext();
    EXPECT_FALSE(fs::exists(s.directory() + "/LONG.PNX"));
    EXPECT_EQ(hidden(s.directory()), std::vector<std::string>{});
}

}  // namespace
