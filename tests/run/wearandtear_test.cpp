// Whole runs on the simulated PC against what fingers and disks do to them: a paste or a
// held key answered with sounds, an older longer copy under a completed run, a copy that
// another run holds, and a disk without room for one more entry.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "parno/description.h"
#include "platform/posix/drives.h"
#include "platform/posix/errors.h"
#include "program/sequence.h"
#include "records/splitname.h"
#include "stripno/description.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/documents.h"
#include "tests/support/transform.h"
#include "tests/support/simpc.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t second = 1000000000;

const std::string& letter = shortletter();

// Keys that a question refuses one after another, as a paste or a held key sends them: the
// program is at its next question within half a second of the keys, and sounds no more
// than one warning or beep while they come. Before, each refusal queued its own sound and
// the program slept through them all.
TEST(RefusedKeys, KeepNoKeyWaitingBehindTheirSounds) {
    struct burstcase {
        const char* where;
        std::string before;  // keys up to the question
        std::string burst;   // the keys it refuses, with the one that answers it last
        int hz;              // the sound of a refusal
    };
    const burstcase cases[] = {
        // The line input takes 254 characters; the other 1,000 each get the warning sound.
        {"name question", "", "A:" + std::string(1252, 'n') + "\r", 1000},
        {"drive question", "x\r", std::string(50, '\r') + "a", 800},
    };
    for (const burstcase& c : cases) {
        SCOPED_TRACE(c.where);
        simpc m(parnodescription);
        std::int64_t typed = 0;
        m.answer("version 2.00", "x");
        m.shows("Enter the name of the WORDSTAR file whose");
        if (!c.before.empty()) m.type(c.before);
        m.step([&] {
            typed = m.clock.now();
            m.keyboard.type(c.burst);
        });
        m.step([&] {
            EXPECT_LE(m.clock.now() - typed, second / 2);
            m.keyboard.ctrlbreak();  // ends the program at the number question
        });
        m.run();
        int sounds = 0;
        for (const tonerecord& t : m.speaker.tones)
            if (t.hz == c.hz) ++sounds;
        EXPECT_EQ(sounds, 1);
        EXPECT_EQ(m.status, exitstatus::broken);
    }
}

// A run over an older, longer copy: the completed copy is what a fresh one is, its records
// followed by zero bytes to the end of the last block written and nothing after; a retry of
// the shortening after a write-protected disk does it for real.
TEST(CompletedRun, ShortensAnOlderLongerCopy) {
    for (const description* p : {&parnodescription, &stripnodescription}) {
        for (bool protectedfirst : {false, true}) {
            SCOPED_TRACE(std::string(p->name) + (protectedfirst ? ", write-protected at first" : ""));
            const std::string records = transform(*p, letter).copy;
            const std::size_t end = (records.size() + 127) / 128 * 128;
            simpc m(*p);
            m.disks.put("LETTER.DOC", letter);
            m.disks.put("LETTER.PNX", std::string(300000, 'o'));
            if (protectedfirst) m.faults.failat(1, 70, false, diskcall::shorten);
            m.answer("version 2.00", "x");
            m.answer("Enter the name of the WORDSTAR file whose", "A:LETTER.DOC\r");
            if (p == &parnodescription) m.answer("beginning paragraph number? ", "1\r", 10);
            m.answer("if you want to change the program's defaults", "n", 10);
            if (protectedfirst) m.answer("YOU ARE USING A WRITE-PROTECTED DISK", "x", 8);
            m.answer("numbering completed", "x", 10);
            m.run();
            EXPECT_EQ(m.status, exitstatus::completed);
            EXPECT_EQ(m.disks.get("LETTER.PNX"), records + std::string(end - records.size(), '\0'));
            EXPECT_EQ(m.disks.get("LETTER.DOC"), letter);
        }
    }
}

// A copy that another run holds is refused before anything is written, with a beep: "E"
// ends with status 1, another key goes back to the file name question.
TEST(CopyInUse, IsRefusedBeforeAnythingIsWritten) {
    for (const description* p : {&parnodescription, &stripnodescription}) {
        for (const char* key : {"E", "x"}) {
            SCOPED_TRACE(std::string(p->name) + ", key " + key);
            simpc m(*p);
            m.disks.put("LETTER.DOC", letter);
            m.disks.put("LETTER.PNX", "another run's copy");
            dosname copy = splitname("A:LETTER.PNX");
            int other = -1;
            ASSERT_EQ(m.disks.openexisting(copy, true, other), 0);
            ASSERT_TRUE(m.disks.holdalone(other));
            m.answer("version 2.00", "x");
            m.answer("Enter the name of the WORDSTAR file whose", "A:LETTER.DOC\r");
            if (p == &parnodescription) m.answer("beginning paragraph number? ", "1\r", 10);
            m.answer("if you want to change the program's defaults", "n", 10);
            m.looks(failurescreen(screenkind::copyinuse, *p));
            m.type(key);
            if (*key == 'x') {
                m.shows("Enter the name of the WORDSTAR file whose", 10);
                m.step([&m] { m.keyboard.ctrlbreak(); });
            }
            m.run();
            EXPECT_EQ(m.status, *key == 'x' ? exitstatus::broken : exitstatus::failed);
            EXPECT_EQ(m.disks.get("LETTER.PNX"), "another run's copy");
            EXPECT_EQ(m.disks.openfiles(), 1);  // the other run's
            int beeps = 0;
            for (const tonerecord& t : m.speaker.tones)
                if (t.hz == 800) ++beeps;
            EXPECT_EQ(beeps, 1);
            m.disks.close(other);
        }
    }
}

// A file put in the copy's place by a program that does not wait for the run's hold, after
// the copy's first or last write: the run ends on the copy-in-use screen, never on the
// completion screen, and leaves what was put there as it was.
TEST(CopyInUse, CopyReplacedUnderTheRunIsNeverCompleted) {
    documentshape shape;
    shape.bytes = 6000;
    shape.oddities = false;  // no six-space list
    const std::string document = wordstardocument(7, shape);
    for (const description* p : {&parnodescription, &stripnodescription}) {
        int writes = 0;
        {
            simpc m(*p);
            m.disks.put("LETTER.DOC", document);
            m.answer("version 2.00", "x");
            m.answer("Enter the name of the WORDSTAR file whose", "A:LETTER.DOC\r");
            if (p == &parnodescription) m.answer("beginning paragraph number? ", "1\r", 10);
            m.answer("if you want to change the program's defaults", "n", 10);
            m.answer(p == &parnodescription ? "numbering completed" : "unnumbering completed", "x", 10);
            m.run();
            ASSERT_EQ(m.status, exitstatus::completed);
            writes = m.faults.calls(diskcall::writeblocks);
        }
        ASSERT_GT(writes, 1);
        for (int after : {1, writes}) {
            SCOPED_TRACE(std::string(p->name) + ", replaced after write " + std::to_string(after));
            simpc m(*p);
            m.disks.put("LETTER.DOC", document);
            int seen = 0;
            m.faults.after = [&](const diskcallrecord& r) {
                if (r.call == diskcall::writeblocks && ++seen == after) m.disks.put("LETTER.PNX", "put in its place");
            };
            m.answer("version 2.00", "x");
            m.answer("Enter the name of the WORDSTAR file whose", "A:LETTER.DOC\r");
            if (p == &parnodescription) m.answer("beginning paragraph number? ", "1\r", 10);
            m.answer("if you want to change the program's defaults", "n", 10);
            m.looks(failurescreen(screenkind::copyinuse, *p));
            m.type("E");
            m.run();
            EXPECT_EQ(m.status, exitstatus::failed);
            EXPECT_EQ(seen, writes);  // the run wrote its copy to the end
            EXPECT_EQ(m.disks.get("LETTER.PNX"), "put in its place");
            EXPECT_EQ(m.disks.get("LETTER.DOC"), document);
            EXPECT_EQ(m.disks.openfiles(), 0);
        }
    }
}

// Creating a file fails with 67 for every way the file cannot be made, running out of
// room for an entry included; writing past the room left is the full disk, 61; a file or
// folder the user may not read is not found, 53, when it is opened to be read.
TEST(FullDisk, CreatingWithoutRoomIsTooManyFiles) {
    struct errorcase {
        int error;
        int created;  // the code of a failed create
        int written;  // of a failed write
        int opened;   // of a failed open for reading
    };
    const errorcase cases[] = {
        {ENOSPC, 67, 61, 61}, {EDQUOT, 67, 61, 61}, {ENOENT, 67, 53, 53}, {EEXIST, 67, 67, 67},
        {EROFS, 70, 70, 70},  {EACCES, 70, 70, 53}, {EPERM, 70, 70, 53},  {EIO, 72, 72, 72},
        {EBADF, 72, 72, 72},
    };
    for (const errorcase& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(createcode(c.error), c.created);
        EXPECT_EQ(errorcode(c.error), c.written);
        EXPECT_EQ(openingcode(c.error), c.opened);
    }
}

// On a real file system with no inode left: the copy cannot be created (67); with inodes
// but no space left, the write fails with 61.
TEST(FullDisk, NoInodeLeftOnARealDisk) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
    char pattern[] = "/tmp/inodesXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(::mount("inodes", dir.c_str(), "tmpfs", 0, "size=64k,nr_inodes=8"), 0) << errno;
    struct unmount {
        std::string dir;
        ~unmount() {
            ::umount2(dir.c_str(), MNT_DETACH);
            ::rmdir(dir.c_str());
        }
    } undo{dir};
    // Fill the inodes with files of the host's own names.
    for (int i = 0;; ++i) {
        std::ofstream f(dir + "/f" + std::to_string(i));
        if (!f) break;
        ASSERT_LT(i, 100);
    }
    posixdrives disks(dir);
    int handle = -1;
    EXPECT_EQ(disks.create(splitname("A:COPY.PNX"), handle), 67);
    // One entry freed: the copy is made, and writing it fills the disk.
    fs::remove(dir + "/f0");
    ASSERT_EQ(disks.create(splitname("A:COPY.PNX"), handle), 0);
    std::uint8_t blocks[doc::blocksize * 8] = {};
    int code = err::none;
    for (std::uint32_t at = 0; code == err::none && at < 10000; at += 8)
        code = disks.writeblocks(handle, at, 8, blocks);
    EXPECT_EQ(code, 61);
    EXPECT_EQ(disks.close(handle), 0);
}

}  // namespace
