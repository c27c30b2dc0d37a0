// Both programs on a real terminal against what real disks, shells and fingers do: fatal
// signals, a file size limit, a copy that is a link, in use or on a disk made writable
// while its screen shows, a document that must not be written, a terminal that cannot place
// its cursor or is too small, and characters typed in a locale without UTF-8.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/documents.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/hostdisks.h"
#include "tests/support/transform.h"
#include "tests/vterm/answers.h"
#include "tests/vterm/vtermsession.h"
#include "tests/support/hostfile.h"
#include "tests/support/otheruser.h"

namespace {

namespace fs = std::filesystem;

const std::string& letter = shortletter();

// The copy parno makes of the letter, as a fresh file holds it.
std::string numberedletter() { return freshcopy(numberingprogram(), letter); }

// No core files from the crash signals sent below.
struct nocores : ::testing::Environment {
    void SetUp() override {
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new nocores);

// parno from the title up to the opening of the files of A:name, the defaults kept.
::testing::AssertionResult toopening(vtermsession& s, const std::string& name) {
    return answered(s, parnofromtitle("A:" + name));
}

// Every signal whose default ends the program leaves the terminal as it was: the orderly
// ones through the program's own end, with 128 + the signal as status; the crash signals
// restore it and die of the signal itself.
TEST(FatalSignals, LeaveTheTerminalAsFound) {
    struct signalcase {
        int sig;
        bool crash;
    };
    const signalcase cases[] = {
        {SIGQUIT, false}, {SIGUSR1, false}, {SIGUSR2, false}, {SIGALRM, false},
        {SIGPIPE, false}, {SIGVTALRM, false}, {SIGPROF, false}, {SIGXCPU, false},
        {SIGABRT, true},  {SIGSEGV, true},  {SIGBUS, true},   {SIGFPE, true},
    };
    for (const signalcase& c : cases) {
        SCOPED_TRACE(strsignal(c.sig));
        vtermsession s(PARNO);
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitfortext("paragraphs you want numbered?")) << s.screentext();
        ASSERT_FALSE(s.linemode());
        s.signal(c.sig);
        endedwith(s, 128 + c.sig);
        EXPECT_EQ(s.killedby(), c.crash ? c.sig : 0);
    }
}

// Under a file size limit the write that passes it fails like a full disk: the disk-full
// screen, a key ends with status 1, and the copy holds whole records up to the limit.
TEST(FileSizeLimit, ShowsTheDiskFullScreen) {
    documentshape shape;
    shape.bytes = 200000;
    shape.zerosafterend = 0;
    const std::string document = wordstardocument(11, shape);
    const std::string full = transform(numberingprogram(), document).copy;
    vtermsession s("/bin/sh", {"-c", std::string("ulimit -f 64 && exec ") + PARNO});
    writefile(fs::path(s.directory()) / "BIG.DOC", document);
    ASSERT_TRUE(toopening(s, "BIG.DOC"));
    ASSERT_TRUE(s.waitfortext("DISK IS FULL", 20000)) << s.screentext();
    EXPECT_TRUE(s.waitfortext("press any key to return to system")) << s.screentext();
    s.type("x");
    endedwith(s, 1);
    std::string copy = readfile(fs::path(s.directory()) / "BIG.PNX");
    EXPECT_LE(copy.size(), 64u * 512u);
    std::size_t records = copy.size() / 255;
    EXPECT_GT(records, 0u);
    EXPECT_EQ(copy.substr(0, 255 * records), full.substr(0, 255 * records));
    EXPECT_EQ(readfile(fs::path(s.directory()) / "BIG.DOC"), document);
}

// A copy that is a symbolic link is never written through, wherever it leads: the
// too-many-files screen, and the file it leads to keeps its bytes.
TEST(CopyLink, IsNeverWrittenThrough) {
    hostdisks::scratchfolder outside("outside");
    ASSERT_FALSE(outside.path.empty());
    const fs::path target = fs::path(outside.path) / "TARGET";
    writefile(target, "a file outside the working directory");
    {
        vtermsession s(PARNO);
        writefile(fs::path(s.directory()) / "LETTER.DOC", letter);
        fs::create_symlink(target, fs::path(s.directory()) / "LETTER.PNX");
        ASSERT_TRUE(toopening(s, "LETTER.DOC"));
        ASSERT_TRUE(s.waitfortext("TOO MANY FILES ON THIS DISK")) << s.screentext();
        s.type("x");
        endedwith(s, 1);
    }
    EXPECT_EQ(readfile(target), "a file outside the working directory");
}

// A copy that another program holds (here the test) is refused before anything is written:
// another key goes back to the file name question, and once the copy is free the run makes
// it; "E" ends with status 1.
TEST(CopyInUse, IsRefusedUntilFree) {
    for (const char* key : {"x", "E"}) {
        SCOPED_TRACE(key);
        vtermsession s(PARNO);
        const fs::path copy = fs::path(s.directory()) / "LETTER.PNX";
        writefile(fs::path(s.directory()) / "LETTER.DOC", letter);
        writefile(copy, "another run's copy");
        int held = ::open(copy.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        ASSERT_TRUE(toopening(s, "LETTER.DOC"));
        EXPECT_TRUE(s.waitforscreen(screentextof(failurescreen(screenkind::copyinuse, parnodescription))))
            << s.screentext();
        EXPECT_EQ(readfile(copy), "another run's copy");
        s.type(key);
        if (*key == 'E') {
            endedwith(s, 1);
            ::close(held);
            continue;
        }
        ASSERT_TRUE(s.waitfortext("paragraphs you want numbered?")) << s.screentext();
        ::close(held);
        s.type("A:LETTER.DOC\r");
        ASSERT_TRUE(answered(s, {{"beginning paragraph number?", "1\r"},
                                 {"if you want to change the program's defaults", "n"},
                                 {"numbering completed", "x"}}));
        endedwith(s, 0);
        EXPECT_EQ(readfile(copy), numberedletter());
    }
}

// A whole run opens the document only for reading: no close after writing is seen on it,
// and an immutable document (where the file system keeps the flag) is copied all the same.
TEST(Document, IsNeverOpenedForWriting) {
    vtermsession s(PARNO);
    const fs::path document = fs::path(s.directory()) / "LETTER.DOC";
    writefile(document, letter);
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, document.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_OPEN), 0);
    ASSERT_TRUE(toopening(s, "LETTER.DOC"));
    ASSERT_TRUE(s.waitfortext("numbering completed")) << s.screentext();
    s.type("x");
    endedwith(s, 0);
    int opens = 0;
    int writes = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (char* p = events; p < events + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->mask & IN_OPEN) ++opens;
            if (e->mask & (IN_CLOSE_WRITE | IN_MODIFY)) ++writes;
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    EXPECT_GT(opens, 0);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(readfile(fs::path(s.directory()) / "LETTER.PNX"), numberedletter());
}

// A file flag (immutable, append-only) set for one test and cleared however it ends.
struct fileflag {
    fileflag(const fs::path& p, int flag) : path(p) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= flag;
            set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    }
    ~fileflag() {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        int flags = 0;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        ::close(fd);
    }
    fs::path path;
    bool set = false;
};

// An immutable or append-only document, which cannot be opened for writing, is copied
// like any other.
TEST(Document, ImmutableOrAppendOnlyIsCopied) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set the immutable and append-only flags";
    for (int flag : {FS_IMMUTABLE_FL, FS_APPEND_FL}) {
        SCOPED_TRACE(flag == FS_IMMUTABLE_FL ? "immutable" : "append-only");
        vtermsession s(PARNO);
        const fs::path document = fs::path(s.directory()) / "LETTER.DOC";
        writefile(document, letter);
        fileflag guard(document, flag);
        if (!guard.set) GTEST_SKIP() << "the file system of " << s.directory() << " keeps no such flag";
        ASSERT_TRUE(toopening(s, "LETTER.DOC"));
        ASSERT_TRUE(s.waitfortext("numbering completed")) << s.screentext();
        s.type("x");
        endedwith(s, 0);
        EXPECT_EQ(readfile(fs::path(s.directory()) / "LETTER.PNX"), numberedletter());
    }
}

// A tmpfs mounted for one test, unmounted however the test ends.
struct tmpfsmount {
    tmpfsmount() {
        char pattern[] = "/tmp/faultdiskXXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir = pattern;
        mounted = ::mount("faultdisk", dir.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    ~tmpfsmount() {
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    bool remount(bool readonly) {
        unsigned long flags = MS_REMOUNT | (readonly ? MS_RDONLY : 0);
        return ::mount("faultdisk", dir.c_str(), "tmpfs", flags, "size=4m") == 0;
    }
    std::string dir;
    bool mounted = false;
};

// A copy that already exists on a write-protected disk: the write-protected screen, and once
// the disk is writable again a key has the write done for real and the run completes. Of
// the older, longer copy nothing stays: the copy is the one a fresh run makes, zero bytes
// after the last record, the file ending with its block.
TEST(WriteProtectedCopy, RetryWritesOnceTheDiskTakesIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount and remount a tmpfs";
    tmpfsmount disk;
    ASSERT_TRUE(disk.mounted) << "tmpfs mount failed";
    writefile(fs::path(disk.dir) / "LETTER.DOC", letter);
    writefile(fs::path(disk.dir) / "LETTER.PNX", std::string(3000, 'o'));
    ASSERT_TRUE(disk.remount(true));
    {
        // Still write-protected: "x" tries again and the screen comes back, where "e" ends
        // the run (the screen keeps the keys typed ahead, so both go at once).
        vtermsession s("/bin/sh", {"-c", "cd " + disk.dir + " && exec " + PARNO});
        ASSERT_TRUE(toopening(s, "LETTER.DOC"));
        ASSERT_TRUE(s.waitfortext("YOU ARE USING A WRITE-PROTECTED DISK")) << s.screentext();
        s.type("xe");
        endedwith(s, 1);
        EXPECT_EQ(readfile(fs::path(disk.dir) / "LETTER.PNX"), std::string(3000, 'o'));
    }
    {
        vtermsession s("/bin/sh", {"-c", "cd " + disk.dir + " && exec " + PARNO});
        ASSERT_TRUE(toopening(s, "LETTER.DOC"));
        ASSERT_TRUE(s.waitfortext("YOU ARE USING A WRITE-PROTECTED DISK")) << s.screentext();
        ASSERT_TRUE(disk.remount(false));
        s.type("x");
        ASSERT_TRUE(s.waitfortext("numbering completed")) << s.screentext();
        s.type("x");
        endedwith(s, 0);
    }
    std::string numbered = numberedletter();
    ASSERT_EQ(numbered.size(), 512u);
    EXPECT_EQ(numbered.substr(510), std::string(2, '\0'));
    EXPECT_EQ(readfile(fs::path(disk.dir) / "LETTER.PNX"), numbered);
    EXPECT_EQ(readfile(fs::path(disk.dir) / "LETTER.DOC"), letter);
}

// The same for an ordinary user whose copy, another user's, may not be written until its
// owner changes its mode while the screen shows.
TEST(WriteProtectedCopy, RetryWritesOnceTheModeAllowsIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    hostdisks::scratchfolder own("otheruser");
    ASSERT_FALSE(own.path.empty());
    const fs::path dir = own.path;
    fs::permissions(dir, fs::perms::all);
    writefile(dir / "LETTER.DOC", letter);
    writefile(dir / "LETTER.PNX", std::string(3000, 'o'));
    fs::permissions(dir / "LETTER.PNX", fs::perms::owner_read | fs::perms::group_read |
                                            fs::perms::others_read);
    {
        vtermsession s("/bin/sh", {"-c", "cd " + dir.string() +
                                             " && exec setpriv --reuid=65534 --regid=65534"
                                             " --clear-groups " + forotherusers(PARNO)});
        ASSERT_TRUE(toopening(s, "LETTER.DOC"));
        ASSERT_TRUE(s.waitfortext("YOU ARE USING A WRITE-PROTECTED DISK")) << s.screentext();
        fs::permissions(dir / "LETTER.PNX", fs::perms::all);
        s.type("x");
        ASSERT_TRUE(s.waitfortext("numbering completed")) << s.screentext();
        s.type("x");
        endedwith(s, 0);
    }
    EXPECT_EQ(readfile(dir / "LETTER.PNX"), numberedletter());
}

// A terminal that cannot place its cursor is refused as an unknown type is.
TEST(DumbTerminal, IsRefusedWithOneLine) {
    vtermsession s(PARNO, {}, 25, 80, {"TERM=dumb"});
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 1);
    EXPECT_EQ(s.row(1), "parno: cannot use the terminal of type \"dumb\"");
    EXPECT_EQ(s.row(2), "");
    EXPECT_TRUE(s.linemode());
}

// Keys typed while the notice of a too small terminal shows are dropped without a sound:
// the title behind it is not taken, nor the drive question.
TEST(TooSmallTerminal, KeysAtTheNoticeAreDropped) {
    vtermsession s(PARNO, {}, 25, 79);
    ASSERT_TRUE(s.waitfortext("Please make it larger.")) << s.screentext();
    s.type("x");
    ASSERT_TRUE(s.waitforkeystaken());
    s.resize(25, 80);
    ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
    // Had the title taken the key, the key below would meet the file name question.
    s.type("x");
    ASSERT_TRUE(s.waitfortext("paragraphs you want numbered?")) << s.screentext();
    s.type("letter.doc\r");
    ASSERT_TRUE(s.waitfortext("On which disk drive")) << s.screentext();
    EXPECT_NE(s.screentext().find("\"LETTER.DOC\""), std::string::npos) << s.screentext();
    s.resize(25, 79);
    ASSERT_TRUE(s.waitfortext("Please make it larger.")) << s.screentext();
    int bells = s.bells;
    s.type("1e");  // a refused key and a key the question would take
    ASSERT_TRUE(s.waitforkeystaken());
    s.resize(25, 80);
    ASSERT_TRUE(s.waitfortext("On which disk drive")) << s.screentext();
    // The keys were taken before the picture came back: a beep for them would stand before
    // it in the output, and the question would have gone on to its confirmation.
    EXPECT_EQ(s.bells, bells);
    EXPECT_EQ(s.screentext().find("{Y/N}?"), std::string::npos) << s.screentext();
    s.signal(SIGTERM);
    endedwith(s, 128 + SIGTERM);
}

// Characters of code 128 and above typed in a burst: in a locale without UTF-8 each byte is
// a character of the locale or left out alone; in UTF-8 a character with a code page 437
// glyph is taken as it, one without is left out alone.
TEST(TypedCharacters, OnlyOneWithoutAGlyphIsLeftOut) {
    struct localecase {
        const char* lang;
        const char* typed;  // UTF-8, as the terminal sends it
        const char* shown;  // the answer's echo on row 12 from column 40
    };
    const localecase cases[] = {
        {"LANG=C", "abc\u00c4def", "abcdef"},
        {"LANG=C.UTF-8", "abc\u00c4def", "abc\u00c4def"},
        {"LANG=C.UTF-8", "abc\u20acdef", "abcdef"},
    };
    for (const localecase& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.typed);
        vtermsession s(PARNO, {}, 25, 80, {c.lang});
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitfortext("paragraphs you want numbered?")) << s.screentext();
        s.type(c.typed);
        EXPECT_TRUE(s.waitforrow(12, std::string("         paragraphs you want numbered? ") + c.shown))
            << s.screentext();
        s.signal(SIGTERM);
        endedwith(s, 128 + SIGTERM);
    }
}

// With too little memory to start, the program ends with one line and status 1, the
// terminal as it was, wherever between its start and its first screen memory runs out;
// with a little more it runs. The limits step across where that happens.
TEST(OutOfMemory, AtStartEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory needs more than any limit here";
#endif
    int outofmemory = 0;
    for (int kilobytes = 3500; kilobytes <= 7000; kilobytes += 50) {
        SCOPED_TRACE(kilobytes);
        vtermsession s("/bin/sh", {"-c", "ulimit -v " + std::to_string(kilobytes) + " && exec " + PARNO});
        ASSERT_TRUE(s.waitfor([&] {
            return s.ended() || s.screentext().find("press any other key") != std::string::npos;
        })) << s.screentext();
        if (!s.ended()) {
            s.signal(SIGTERM);
            endedwith(s, 128 + SIGTERM);
            continue;
        }
        endedwith(s, s.exitcode() == 127 ? 127 : 1);  // 127: the loader itself had no room
        if (s.exitcode() != 1) continue;
        ++outofmemory;
        EXPECT_EQ(s.row(1), "parno: out of memory");
        EXPECT_EQ(s.row(2), "");
    }
    EXPECT_GT(outofmemory, 0);
}

}  // namespace
