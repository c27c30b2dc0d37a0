// Hostile names and files through the whole program: names that try to leave the drive's
// directory or hold what no DOS name holds, drive letters of every code, documents that
// are no regular file or too large for the record positions, and copies that are folders
// or links to the document. Each ends on a screen of the failure handler.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "program/sequence.h"
#include "parno/description.h"
#include "platform/posix/drives.h"
#include "platform/sim/simdrives.h"
#include "platform/sim/simmachine.h"
#include "stripno/description.h"
#include "tests/support/documents.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/simpc.h"
#include "tests/support/screensnapshot.h"
#include "tests/support/hostfile.h"

namespace fs = std::filesystem;

namespace {

const description& program(bool parno) { return parno ? parnodescription : stripnodescription; }

expectedscreen notfoundscreen(bool parno, const std::string& infile) {
    return failurescreen(screenkind::notfound, program(parno), infile);
}

expectedscreen toomanyfilesscreen() { return failurescreen(screenkind::toomanyfiles, parnodescription); }

expectedscreen samefilescreen() { return failurescreen(screenkind::samefile, parnodescription); }

expectedscreen genericscreen(int code, int site) {
    expectedscreen e;
    e.put(1, 1, "error #:  " + std::to_string(code) + " ")
        .put(2, 1, "line:  " + std::to_string(site) + " ");
    return e;
}

// The records a copy of this length holds: 255 * n + (n mod 128) bytes; -1 for a length
// that no whole number of records gives.
long recordsin(std::size_t bytes) {
    std::size_t n = bytes / 255;
    return bytes == 255 * n + n % 128 ? static_cast<long>(n) : -1;
}

// Names typed at the file name question, on drives that hold LETTER.DOC.
struct namecase {
    const char* what;
    bool parno;
    std::string typed;
    std::string drivekeys;
    std::vector<std::string> defaults;
    expectedscreen screen;
};

std::vector<namecase> namecases() {
    const std::string control = "A:\x01\x04\x1a.DOC";  // Ctrl-A, Ctrl-D, Ctrl-Z are typed in
    return {
        {"slash", true, "a/b.doc", "a", {}, notfoundscreen(true, "A:A/B.DOC")},
        {"slashstripno", false, "a/b.doc", "a", {}, notfoundscreen(false, "")},
        {"dotdot", true, "..", "A", {}, notfoundscreen(true, "A:..")},
        {"parentpath", true, "A:../x.doc", "", {}, notfoundscreen(true, "A:../X.DOC")},
        {"parentpathstripno", false, "A:../x.doc", "", {}, notfoundscreen(false, "")},
        {"parentpathlowerdrive", false, "a:../X.DOC", "", {}, notfoundscreen(false, "")},
        {"absolutepath", true, "A:/etc/passwd", "", {}, notfoundscreen(true, "A:/ETC/PASSWD")},
        {"backslashpath", true, "A:\\..\\LETTER.DOC", "", {}, notfoundscreen(true, "A:\\..\\LETTER.DOC")},
        {"controlcodes", true, control, "", {}, notfoundscreen(true, control)},
        {"wildcard", true, "A:*.DOC", "", {}, notfoundscreen(true, "A:*.DOC")},
        {"ninecharacterbase", true, "A:LETTERXYZ.DOC", "", {}, notfoundscreen(true, "A:LETTERXYZ.DOC")},
        {"twodrives", true, "A:B:LETTER.DOC", "", {}, notfoundscreen(true, "A:B:LETTER.DOC")},
        {"drivebracket", true, "LETTER.DOC", "[y", {}, notfoundscreen(true, "[:LETTER.DOC")},
        {"drivez", true, "X.DOC", "zy", {}, notfoundscreen(true, "Z:X.DOC")},
        {"drivezstripno", false, "X.DOC", "zy", {}, notfoundscreen(false, "")},
        {"drivecode200", true, "X.DOC", "\xC8y", {}, notfoundscreen(true, "\xC8:X.DOC")},
        {"drivecode255", false, "X.DOC", "\xFFy", {}, notfoundscreen(false, "")},
        {"namedrivebracket", true, "[:LETTER.DOC", "", {}, notfoundscreen(true, "[:LETTER.DOC")},
        // The copy's name goes wrong in the output defaults dialog: the same screens.
        {"copyextensionpath", true, "A:LETTER.DOC", "", {"A", "/../x\r"},
         notfoundscreen(true, "A:LETTER.DOC")},
        {"copyextensioncontrol", false, "A:LETTER.DOC", "", {"A", "\x01\r"},
         notfoundscreen(false, "")},
        {"copydrivebracket", true, "A:LETTER.DOC", "", {"[", "\r"},
         notfoundscreen(true, "A:LETTER.DOC")},
        {"copydrivez", true, "A:LETTER.DOC", "", {"z", "\r"}, toomanyfilesscreen()},
        {"copyisthedocument", true, "A:LETTER.DOC", "", {"A", "DOC\r"}, samefilescreen()},
        {"copyonanotherdriveisthedocument", true, "A:LETTER.DOC", "", {"B", "DOC\r"},
         samefilescreen()},
        {"copyisthedocumentstripno", false, "a:letter.doc", "", {"a", "doc\r"}, samefilescreen()},
    };
}

// Every key that the drive question takes, confirmed where it must be: a document that is
// not there gives the not-found screen under every drive, and no file is made anywhere.
TEST(HostileNames, DriveKeyOfEveryCode) {
    for (bool parno : {true, false}) {
        for (int code = 65; code <= 255; ++code) {
            SCOPED_TRACE(code);
            simdrives disks;
            std::string key(1, static_cast<char>(code));
            bool atod = (code >= 'A' && code <= 'D') || (code >= 'a' && code <= 'd');
            simpc r(program(parno), disks);
            EXPECT_EQ(r.run(runsteps(parno, "nofile", atod ? key : key + "y")),
                      exitstatus::failed);
            std::string drive = parno && code >= 'a' && code <= 'z' ? std::string(1, static_cast<char>(code - 32)) : key;
            std::string infile = drive + ":" + (parno ? "NOFILE" : "nofile");
            EXPECT_TRUE(samescreen(r.last(), notfoundscreen(parno, infile)));
            for (char d = 'A'; d <= 'Z'; ++d) EXPECT_TRUE(disks.names(d).empty()) << d;
        }
    }
}

// The longest answers the input takes, with the drive in the name or from the drive
// question: the name wraps over the rows of the not-found screen, whose other texts stand
// in their places.
TEST(HostileNames, LongestAnswers) {
    std::string longname(300, 'N');
    for (bool parno : {true, false}) {
        for (bool drivefirst : {true, false}) {
            SCOPED_TRACE(::testing::Message() << parno << drivefirst);
            simdrives disks;
            simpc r(program(parno), disks);
            EXPECT_EQ(r.run(drivefirst ? runsteps(parno, "A:" + longname)
                                       : runsteps(parno, longname, "a")),
                      exitstatus::failed);
            const screenimage& shown = r.last();
            EXPECT_EQ(rowtext(shown, 15).substr(12, 32), "you simply mistyped the filename");
            EXPECT_EQ(rowtext(shown, 21).substr(9, 17), "press \"E\" to EXIT");
            EXPECT_EQ(rowtext(shown, 25).substr(23, 31), "press any other key to continue");
            EXPECT_EQ(r.s.run.infile.size(), drivefirst ? 255u : 257u);
            EXPECT_TRUE(disks.names('A').empty());
        }
    }
}

// Documents and copies that are no regular file, on the simulated drives.
TEST(HostileFiles, FoldersInPlaceOfTheDocumentOrTheCopy) {
    for (bool parno : {true, false}) {
        simdrives disks;
        disks.putother("LETTER.DOC");
        simpc r(program(parno), disks);
        EXPECT_EQ(r.run(runsteps(parno, "A:LETTER.DOC")), exitstatus::failed);
        EXPECT_TRUE(samescreen(r.last(), notfoundscreen(parno, "A:LETTER.DOC")));
    }
    for (bool parno : {true, false}) {
        simdrives disks;
        disks.put("LETTER.DOC", "     A paragraph.\r\n\x1a");
        disks.putother("LETTER.PNX");
        simpc r(program(parno), disks);
        EXPECT_EQ(r.run(runsteps(parno, "A:LETTER.DOC")), exitstatus::failed);
        EXPECT_TRUE(samescreen(r.last(), toomanyfilesscreen()));
        EXPECT_EQ(disks.get("LETTER.DOC"), "     A paragraph.\r\n\x1a");
        EXPECT_EQ(disks.openfiles(), 0);
    }
}

std::set<std::string> tree(const fs::path& top) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(top))
        out.insert(fs::relative(e.path(), top).string());
    return out;
}

// A working directory inside a directory of its own, so that anything a run makes beside
// the working directory shows.
class HostFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hostileXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        outer = pattern;
        work = outer / "work";
        fs::create_directory(work);
        writefile(work / "LETTER.DOC", letter);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(work / "LETTER.DOC", fs::perms::owner_all, ignored);
        fs::remove_all(outer, ignored);
    }

    // Runs the program over the working directory with the keys of tothefailure.
    screenimage run(bool parno, const std::string& name,
                    const std::vector<std::string>& defaults = {}) {
        posixdrives disks(work.string());
        simpc r(program(parno), disks);
        EXPECT_EQ(r.run(runsteps(parno, name, "", defaults)), exitstatus::failed);
        return r.shots.empty() ? screenimage{} : r.last();
    }

    const std::string letter = "     A paragraph.\r\n\x1a";
    fs::path outer;
    fs::path work;
};

// Each hostile name on the simulated drives and on the host's, where a document one level
// up is never found and nothing appears beside the working directory either.
TEST_F(HostFiles, HostileNamesGiveTheirScreensAndNoFileAppears) {
    fs::create_directory(outer / "x.doc.d");
    writefile(outer / "X.DOC", letter);
    const std::set<std::string> before = tree(outer);
    for (bool host : {false, true}) {
        for (const namecase& c : namecases()) {
            SCOPED_TRACE(std::string(host ? "host " : "sim ") + c.what);
            simdrives sim;
            sim.put("LETTER.DOC", letter);
            posixdrives real(work.string());
            drives& disks = host ? static_cast<drives&>(real) : sim;
            simpc r(program(c.parno), disks);
            EXPECT_EQ(r.run(runsteps(c.parno, c.typed, c.drivekeys, c.defaults)),
                      exitstatus::failed);
            EXPECT_TRUE(samescreen(r.last(), c.screen));
            if (host) {
                EXPECT_EQ(tree(outer), before);
                EXPECT_EQ(readfile(work / "LETTER.DOC"), letter);
            } else {
                EXPECT_EQ(sim.names('A'), std::vector<std::string>{"LETTER.DOC"});
                EXPECT_EQ(sim.get("LETTER.DOC"), letter);
                EXPECT_EQ(sim.openfiles(), 0);
            }
        }
    }
}

TEST_F(HostFiles, DocumentsThatAreNoRegularFile) {
    ASSERT_EQ(::mkfifo((work / "PIPE.DOC").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("/dev/zero", (work / "ZERO.DOC").c_str()), 0);
    fs::create_directory(work / "FOLDER.DOC");
    ASSERT_EQ(::symlink("/", (work / "ROOT.DOC").c_str()), 0);
    auto started = std::chrono::steady_clock::now();
    for (const char* name : {"A:PIPE.DOC", "A:ZERO.DOC", "A:FOLDER.DOC", "A:ROOT.DOC"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(samescreen(run(true, name), notfoundscreen(true, name)));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_FALSE(fs::exists(work / "PIPE.PNX"));
    EXPECT_FALSE(fs::exists(work / "ZERO.PNX"));
}

// A document this user may not read. Root reads every file, so a run as root looks at the
// file as the user nobody would.
class asnobody {
public:
    asnobody() {
        if (::geteuid() != 0) {
            usable = true;
            return;
        }
        usable = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~asnobody() {
        if (::getuid() == 0) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    asnobody(const asnobody&) = delete;
    asnobody& operator=(const asnobody&) = delete;
    bool usable = false;
};

TEST_F(HostFiles, UnreadableDocumentIsNotFound) {
    fs::permissions(outer, fs::perms::all);
    fs::permissions(work, fs::perms::all);
    fs::permissions(work / "LETTER.DOC", fs::perms::none);
    writefile(work / "OTHER.DOC", letter);
    fs::permissions(work / "OTHER.DOC", fs::perms::owner_read | fs::perms::group_read |
                                             fs::perms::others_read);
    writefile(work / "OTHER.PNX", "old copy");
    fs::permissions(work / "OTHER.PNX", fs::perms::none);
    screenimage document, copy;
    {
        asnobody guard;
        if (!guard.usable) GTEST_SKIP() << "root here cannot take another user's rights";
        document = run(true, "A:LETTER.DOC");
        copy = run(false, "a:other.doc");
    }
    EXPECT_TRUE(samescreen(document, notfoundscreen(true, "A:LETTER.DOC")));
    // A copy that can be neither read nor written is in the way like a folder.
    EXPECT_TRUE(samescreen(copy, toomanyfilesscreen()));
    fs::permissions(work / "OTHER.PNX", fs::perms::owner_read);
    EXPECT_EQ(readfile(work / "OTHER.PNX"), "old copy");
}

TEST_F(HostFiles, CopiesThatAreFoldersOrTheDocument) {
    // Entries in the way that are no regular file: never opened, never replaced.
    auto started = std::chrono::steady_clock::now();
    fs::create_directory(work / "LETTER.PNX");
    EXPECT_TRUE(samescreen(run(true, "A:LETTER.DOC"), toomanyfilesscreen()));
    fs::remove(work / "LETTER.PNX");
    ASSERT_EQ(::mkfifo((work / "LETTER.PNX").c_str(), 0666), 0);
    EXPECT_TRUE(samescreen(run(false, "A:LETTER.DOC"), toomanyfilesscreen()));
    fs::remove(work / "LETTER.PNX");
    ASSERT_EQ(::symlink("/dev/null", (work / "LETTER.PNX").c_str()), 0);
    EXPECT_TRUE(samescreen(run(true, "A:LETTER.DOC"), toomanyfilesscreen()));
    fs::remove(work / "LETTER.PNX");
    ASSERT_EQ(::symlink("../NOWHERE", (work / "LETTER.PNX").c_str()), 0);
    EXPECT_TRUE(samescreen(run(true, "A:LETTER.DOC"), toomanyfilesscreen()));
    EXPECT_FALSE(fs::exists(outer / "NOWHERE"));
    fs::remove(work / "LETTER.PNX");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // A link is never written through, whether it leads to the document or to a file
    // outside the directory; a second name of the document is the document.
    ASSERT_EQ(::symlink("LETTER.DOC", (work / "LETTER.PNX").c_str()), 0);
    EXPECT_TRUE(samescreen(run(true, "A:LETTER.DOC"), toomanyfilesscreen()));
    EXPECT_TRUE(samescreen(run(false, "a:letter.doc"), toomanyfilesscreen()));
    fs::remove(work / "LETTER.PNX");
    writefile(outer / "OUTSIDE", "not to be written");
    ASSERT_EQ(::symlink("../OUTSIDE", (work / "LETTER.PNX").c_str()), 0);
    EXPECT_TRUE(samescreen(run(true, "A:LETTER.DOC"), toomanyfilesscreen()));
    EXPECT_EQ(readfile(outer / "OUTSIDE"), "not to be written");
    fs::remove(work / "LETTER.PNX");
    fs::create_hard_link(work / "LETTER.DOC", work / "LETTER.PNX");
    EXPECT_TRUE(samescreen(run(true, "A:LETTER.DOC"), samefilescreen()));
    EXPECT_EQ(readfile(work / "LETTER.DOC"), letter);
}

}  // namespace

// A document beyond the last record position, on the host's disk and on the simulated one.
// With the record files' limit set to 801 records and a little, record 802 starts beyond
// it. Whichever file reaches it first, the copy's write in the writer's flush (parno's copy
// grows by its numbers) or the document's read (stripno's copy does not grow), fails with
// code 5 and the generic screen names the site; the copy keeps the whole records written
// before.
TEST_F(HostFiles, DocumentBeyondTheLastRecord) {
    constexpr std::uint64_t limit = 255 * 800 + 100;
    documentshape shape;
    shape.bytes = 230000;
    shape.numberedpercent = 0;
    shape.zerosafterend = 0;
    const std::string document = wordstardocument(7, shape);
    struct largecase {
        bool host;
        bool parno;
        int site;
    };
    for (const largecase& c : {largecase{false, true, 920}, largecase{false, false, 580},
                               largecase{true, true, 920}, largecase{true, false, 580}}) {
        SCOPED_TRACE(std::string(c.host ? "host " : "sim ") + (c.parno ? "parno" : "stripno"));
        simdrives sim;
        posixdrives host(work.string());
        drives& disks = c.host ? static_cast<drives&>(host) : sim;
        auto put = [&](const std::string& name, const std::string& bytes) {
            if (c.host)
                writefile(work / name, bytes);
            else
                sim.put(name, bytes);
        };
        auto get = [&](const std::string& name) {
            return c.host ? readfile(work / name) : sim.get(name);
        };
        put("BIG.DOC", document);
        {
            simpc r(program(c.parno), disks, limit);
            EXPECT_EQ(r.run(runsteps(c.parno, "A:BIG.DOC")), exitstatus::failed);
            EXPECT_TRUE(samescreen(r.last(), genericscreen(5, c.site)));
        }
        EXPECT_EQ(get("BIG.DOC"), document);
        std::size_t copy = get("BIG.PNX").size();
        // parno's copy holds every record below the limit: its write met the limit first.
        EXPECT_EQ(recordsin(copy), c.parno ? 801 : static_cast<long>(copy / 255)) << copy;
        if (c.host) {
            fs::remove(work / "BIG.PNX");
        } else {
            EXPECT_EQ(sim.openfiles(), 0);
        }
    }
}
