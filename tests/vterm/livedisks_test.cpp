// parno as built, on a real terminal, against disks that change under a running program and
// copies that must grant and keep what they ought to: a disk mounted, unmounted or replaced
// on a --drive folder (root), a folder removed and made again, the mode of a new copy and of
// one that replaces an older copy, and an older copy's bytes after the last record.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/hostfile.h"
#include "tests/support/documents.h"
#include "tests/support/transform.h"
#include "tests/vterm/vtermsession.h"

namespace {

namespace fs = std::filesystem;

const std::string& letter = shortletter();

// The copy parno makes of the letter, as a fresh file holds it.
std::string numberedletter() { return freshcopy(numberingprogram(), letter); }

// A folder of the test's own, with whatever is mounted on it unmounted at the end.
struct diskfolder {
    diskfolder() {
        char pattern[] = "/tmp/livediskXXXXXX";
        if (::mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~diskfolder() {
        while (mounts > 0 && ::umount2(path.c_str(), MNT_DETACH) == 0) --mounts;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    diskfolder(const diskfolder&) = delete;
    diskfolder& operator=(const diskfolder&) = delete;
    // A fresh small tmpfs on the folder, read-only when asked for.
    bool mount(bool readonly = false) {
        if (::mount("livedisk", path.c_str(), "tmpfs", 0, "size=1m") != 0) return false;
        ++mounts;
        if (!readonly) return true;
        return ::mount("livedisk", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
    }
    // Unmounted as umount does it: refused while anything holds the disk.
    int unmount() {
        if (::umount2(path.c_str(), 0) != 0) return errno;
        --mounts;
        return 0;
    }
    fs::path path;
    int mounts = 0;
};

void answer(vtermsession& s, const std::string& shown, const std::string& keys) {
    ASSERT_TRUE(s.waitfortext(shown)) << "waited for " << shown << ", the screen shows:\n"
                                      << s.screentext();
    s.type(keys);
}

// parno from the title screen (shown already) to the opening of name, the defaults kept.
void upto(vtermsession& s, const std::string& name) {
    s.type("x");
    answer(s, "paragraphs you want numbered?", name + "\r");
    answer(s, "beginning paragraph number?", "1\r");
    answer(s, "if you want to change the program's defaults", "n");
}

void completes(vtermsession& s) {
    answer(s, "numbering completed", "x");
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 0);
}

// A disk mounted on the folder after the start is the one the next opening sees; one
// unmounted is let go at once (the program holds nothing on it while it waits) and is no
// longer seen.
TEST(LiveDisks, MountedAndUnmountedWhileTheProgramRuns) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs on a drive's folder";
    diskfolder b;
    ASSERT_FALSE(b.path.empty());
    {
        vtermsession s(PARNO, {"--drive", "B=" + b.path.string()});
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        ASSERT_TRUE(b.mount());
        writefile(b.path / "LETTER.DOC", letter);
        upto(s, "B:LETTER.DOC");
        completes(s);
        EXPECT_EQ(readfile(b.path / "LETTER.PNX"), numberedletter());
    }
    {
        vtermsession s(PARNO, {"--drive", "B=" + b.path.string()});
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        s.type("x");
        answer(s, "paragraphs you want numbered?", "B:LETTER.DOC\r");
        answer(s, "beginning paragraph number?", "1\r");
        ASSERT_TRUE(s.waitfortext("if you want to change the program's defaults"));
        ASSERT_EQ(b.unmount(), 0) << std::strerror(errno);
        s.type("n");
        answer(s, "NOT FOUND", "e");
        ASSERT_TRUE(s.waitforexit()) << s.screentext();
    }
    EXPECT_TRUE(fs::is_empty(b.path));
}

// At the write-protected screen the disk can be taken out and another put in, whether the
// copy was there on the write-protected disk or not (the program holds nothing on it while
// it waits): the copy is then made on the new disk, anew or over an older one there.
TEST(LiveDisks, ReplacedAtTheWriteProtectedScreen) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs on a drive's folder";
    struct {
        const char* what;
        std::string onprotected;  // the copy on the write-protected disk; empty: none
        std::string onnew;        // the copy on the disk put in; empty: none
    } cases[] = {
        {"no copy on either disk", "", ""},
        {"a copy on the write-protected disk", "an older copy", ""},
        {"a copy on both", "an older copy", std::string(5000, 'Q')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        diskfolder b;
        ASSERT_FALSE(b.path.empty());
        ASSERT_TRUE(b.mount());
        if (!c.onprotected.empty()) writefile(b.path / "LETTER.PNX", c.onprotected);
        ASSERT_EQ(::mount("livedisk", b.path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
        vtermsession s(PARNO, {"--drive", "B=" + b.path.string()});
        writefile(fs::path(s.directory()) / "LETTER.DOC", letter);
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        s.type("x");
        answer(s, "paragraphs you want numbered?", "A:LETTER.DOC\r");
        answer(s, "beginning paragraph number?", "1\r");
        answer(s, "if you want to change the program's defaults", "y");
        answer(s, "Which drive would you like the program to write to?", "b");
        answer(s, "What extension would you like?", "\r");
        ASSERT_TRUE(s.waitfortext("YOU ARE USING A WRITE-PROTECTED DISK")) << s.screentext();
        ASSERT_EQ(b.unmount(), 0) << "the write-protected disk is held: " << std::strerror(errno);
        ASSERT_TRUE(b.mount());
        if (!c.onnew.empty()) writefile(b.path / "LETTER.PNX", c.onnew);
        s.type("x");
        completes(s);
        EXPECT_EQ(readfile(b.path / "LETTER.PNX"), numberedletter());
        EXPECT_EQ(readfile(fs::path(s.directory()) / "LETTER.DOC"), letter);
    }
}

// A drive's folder removed and made again while the program runs is the new one.
TEST(LiveDisks, FolderRemovedAndMadeAgain) {
    diskfolder b;
    ASSERT_FALSE(b.path.empty());
    vtermsession s(PARNO, {"--drive", "B=" + b.path.string()});
    ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
    fs::remove(b.path);
    fs::create_directory(b.path);
    writefile(b.path / "LETTER.DOC", letter);
    upto(s, "B:LETTER.DOC");
    completes(s);
    EXPECT_EQ(readfile(b.path / "LETTER.PNX"), numberedletter());
}

mode_t modeof(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A new copy may be read and written by no more than the document may, less the umask.
TEST(CopyModes, NewCopyGrantsNoMoreThanTheDocument) {
    struct {
        mode_t document;
        const char* umask;
        mode_t copy;
    } cases[] = {
        {0600, "022", 0600}, {0640, "022", 0640}, {0644, "077", 0600},
        {0666, "002", 0664}, {0755, "022", 0644}, {0444, "022", 0444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.document) + " umask " + c.umask);
        vtermsession s("/bin/sh", {"-c", std::string("umask ") + c.umask + " && exec " + PARNO});
        const fs::path dir = s.directory();
        writefile(dir / "LETTER.DOC", letter);
        ASSERT_EQ(::chmod((dir / "LETTER.DOC").c_str(), c.document), 0);
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        upto(s, "A:LETTER.DOC");
        completes(s);
        EXPECT_EQ(modeof(dir / "LETTER.PNX"), c.copy);
        EXPECT_EQ(readfile(dir / "LETTER.PNX"), numberedletter());
        EXPECT_EQ(modeof(dir / "LETTER.DOC"), c.document);
    }
}

// A copy over an older one, longer or shorter, is the file a fresh copy is; it keeps the
// older one's mode, owner and group (the older one is written over, never replaced).
TEST(CopyModes, CopyOverAnOlderOneIsFreshAndKeepsItsMode) {
    struct {
        std::string older;
        mode_t mode;
    } cases[] = {
        {std::string(5000, 'Q'), 0600},  // longer: its bytes after the last record go too
        {std::string(520, 'Q'), 0640},   // ends inside the last block written
        {std::string(100, 'Q'), 0604},   // shorter
    };
    bool root = geteuid() == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.older.size()) + " bytes");
        vtermsession s(PARNO);
        const fs::path dir = s.directory();
        writefile(dir / "LETTER.DOC", letter);
        writefile(dir / "LETTER.PNX", c.older);
        ASSERT_EQ(::chmod((dir / "LETTER.PNX").c_str(), c.mode), 0);
        // Another user's copy, which root may write.
        if (root) {
            ASSERT_EQ(::chown((dir / "LETTER.PNX").c_str(), 65534, 65534), 0);
        }
        ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
        upto(s, "A:LETTER.DOC");
        completes(s);
        EXPECT_EQ(readfile(dir / "LETTER.PNX"), numberedletter());
        struct stat st {};
        ASSERT_EQ(::stat((dir / "LETTER.PNX").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
    }
}

}  // namespace
