// Both programs as built, with drives given folders of their own on the command line: the
// document on A and the copy on B, a copy refused across two letters of one folder, and
// folders refused before the terminal is taken; one file under two names of a disk that
// folds case or of an overlay, and the group of a new copy.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/vterm/answers.h"
#include "tests/vterm/vtermsession.h"
#include "tests/support/builtprogram.h"
#include "tests/support/hostdisks.h"
#include "tests/support/hostfile.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own beside the session's working directory; gone at the end.
struct ownfolder {
    ownfolder() {
        char pattern[] = "/tmp/driverunsXXXXXX";
        if (::mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~ownfolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ownfolder(const ownfolder&) = delete;
    ownfolder& operator=(const ownfolder&) = delete;
    fs::path path;
};

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(folder)) r.push_back(e.path().filename());
    std::sort(r.begin(), r.end());
    return r;
}

// A paragraph after a heading, shorter than one record: the copy is the record read (the
// text and zero bytes), the number inserted, then blanks to the end of the second record,
// in a file that grows in 128-byte blocks.
const std::string document = "Head\r\n     First.\r\n\x1a";
std::string numberedcopy() {
    std::string copy = "Head\r\n     1.  First.\r\n\x1a" + std::string(255 - document.size(), '\0');
    copy.append(510 - copy.size(), ' ');
    return copy + std::string(2, '\0');
}

using script = std::vector<answer>;

// Answers each question in turn, then waits for the program to end with the status given.
void runscript(vtermsession& s, const script& steps, int status) {
    ASSERT_TRUE(answered(s, steps));
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), status);
}

// The title passed with a blank, the document named with its drive and, for parno, the
// first number left at 1; then the steps after.
script named(const char* program, const std::string& typed, const script& after) {
    script steps{{"press any other key to continue", " "}, {"paragraphs you want", typed + "\r"}};
    if (std::string(program) == PARNO) steps.push_back({"beginning paragraph number?", "\r"});
    steps.insert(steps.end(), after.begin(), after.end());
    return steps;
}

TEST(DriveRuns, DocumentOnACopyOnB) {
    ownfolder floppy;
    ASSERT_FALSE(floppy.path.empty());
    vtermsession s(PARNO, {"--drive", "B=" + floppy.path.string()});
    writefile(fs::path(s.directory()) / "notes.2024.ws", document);
    ASSERT_NO_FATAL_FAILURE(runscript(s,
                                      {{"press any other key to continue", "x"},
                                       {"paragraphs you want numbered?", "notes.2024.ws\r"},
                                       {"On which disk drive will the program find \"NOTES.2024.WS\"", "a"},
                                       {"beginning paragraph number?", "\r"},
                                       {"if you want to change the program's defaults", "y"},
                                       {"it is drive \"A\"", "b"},
                                       {"What extension would you like?", "\r"},
                                       {"the numbered file is B:NOTES.PNX", "q"}},
                                      0));
    EXPECT_EQ(readfile(floppy.path / "NOTES.PNX"), numberedcopy());
    EXPECT_EQ(entries(floppy.path), std::vector<std::string>{"NOTES.PNX"});
    EXPECT_EQ(entries(s.directory()), std::vector<std::string>{"notes.2024.ws"});
    EXPECT_EQ(readfile(fs::path(s.directory()) / "notes.2024.ws"), document);
}

// stripno with a name typed on the terminal in UTF-8, in a folder of drive B: the PC's
// characters of the name find the host's, and the copy lies beside the document.
TEST(DriveRuns, NameWithPcCharactersInAFolderOfB) {
    ownfolder floppy;
    ASSERT_FALSE(floppy.path.empty());
    fs::create_directory(floppy.path / "Lettres");
    writefile(floppy.path / "Lettres" / "caf\u00e9 cr\u00e8me.doc", document);
    vtermsession s(STRIPNO, {"--drive", "B=" + floppy.path.string()});
    ASSERT_NO_FATAL_FAILURE(runscript(s,
                                      {{"press any other key to continue", "x"},
                                       {"paragraphs you want unnumbered?", "lettres\\caf\u00e9 cr\u00e8me.doc\r"},
                                       {"On which drive will the program find this WORDSTAR file?", "b"},
                                       {"if you want to change the program's defaults", "n"},
                                       {"the unnumbered file is B:LETTRES\\CAF\u00e9 CR\u00e8ME.PNX", "q"}},
                                      0));
    // No number to remove: the record read, then the last record of blanks, in four blocks.
    EXPECT_EQ(readfile(floppy.path / "Lettres" / "CAF\u00e9 CR\u00e8ME.PNX"),
              document + std::string(255 - document.size(), '\0') + std::string(255, ' ') +
                  std::string(2, '\0'));
    EXPECT_EQ(entries(floppy.path / "Lettres"),
              (std::vector<std::string>{"CAF\u00e9 CR\u00e8ME.PNX", "caf\u00e9 cr\u00e8me.doc"}));
}

// The copy on drive G under the document's own extension, where G's folder (the drives
// given by the arguments) holds the document typed, on drive F, under the same or another
// name: refused as the document itself, which stays.
void refusedwhentyped(const std::vector<std::string>& drives, const std::string& typed, const fs::path& held) {
    for (const char* program : {PARNO, STRIPNO}) {
        SCOPED_TRACE(program);
        vtermsession s(builtprogram(program), drives);
        ASSERT_NO_FATAL_FAILURE(runscript(s,
                                          named(program, typed,
                                                {{"if you want to change the program's defaults", "y"},
                                                 {"Which drive would you like the program to write to?", "g"},
                                                 {"What extension would you like?", "doc\r"},
                                                 {"THE COPY WOULD OVERWRITE THE WORDSTAR FILE", "e"}}),
                                          1));
        EXPECT_EQ(readfile(held), document);
        EXPECT_EQ(entries(held.parent_path()), std::vector<std::string>{held.filename()});
    }
}

// The copy on drive G where G's folder holds the document of drive F under another name.
void refusedasthedocument(const std::string& f, const std::string& g, const fs::path& held) {
    refusedwhentyped({"--drive", "F=" + f, "--drive", "G=" + g}, "f:" + held.filename().string(), held);
}

// Two letters for one folder: the copy chosen on the other letter under the document's own
// extension would be the document itself.
TEST(DriveRuns, SameFileAcrossTwoDrivesOfOneFolder) {
    ownfolder shared;
    ASSERT_FALSE(shared.path.empty());
    fs::create_directory(shared.path / "Old Letters");
    writefile(shared.path / "Old Letters" / "Letter to Ann.doc", document);
    refusedwhentyped({"--drive", "F=" + shared.path.string(), "--drive=G=" + shared.path.string()},
                     "\"f:\\old letters\\letter to ann.doc\"",
                     shared.path / "Old Letters" / "Letter to Ann.doc");
}

// A folder that cannot be a drive: one line on the terminal, status 2, and the screen never
// taken.
TEST(DriveRuns, FoldersRefusedBeforeTheScreen) {
    ownfolder place;
    ASSERT_FALSE(place.path.empty());
    writefile(place.path / "afile", "x");
    const std::string missing = (place.path / "missing").string();
    const std::string file = (place.path / "afile").string();
    struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--drive", "B=" + missing}, "parno: --drive B=" + missing + ": no such folder"},
        {{"--drive", "C=" + place.path.string(), "--drive", "b=" + file},
         "parno: --drive B=" + file + ": not a folder"},
        {{"--drive", "1=/tmp"}, "parno: --drive 1=/tmp: give a drive letter A to Z, \"=\" and a folder\n"
                                "Try 'parno --help' for more information."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        vtermsession s(PARNO, c.args);
        ASSERT_TRUE(s.waitforexit()) << s.screentext();
        EXPECT_EQ(s.exitcode(), 2);
        EXPECT_FALSE(s.altscreen());
        std::string shown = s.screentext();
        while (!shown.empty() && shown.back() == '\n') shown.pop_back();
        EXPECT_EQ(shown, c.line);
    }
}

// exFAT through FUSE: one folder under two spellings, each of which gives the document an
// inode number of its own.
TEST(DriveRuns, OneFileUnderTwoSpellingsOfAFoldingDisk) {
    hostdisks::foldingdisk disk;
    if (!disk.why.empty()) GTEST_SKIP() << disk.why;
    fs::create_directory(disk.mountpoint + "/sub");
    writefile(disk.mountpoint + "/sub/notes.doc", document);
    refusedasthedocument(disk.mountpoint + "/sub", disk.mountpoint + "/SUB", disk.mountpoint + "/sub/notes.doc");
}

// The document seen through an overlay on F, its lower layer on G.
TEST(DriveRuns, OneFileThroughAnOverlayAndBelowIt) {
    hostdisks::overlay o;
    if (!o.why.empty()) GTEST_SKIP() << o.why;
    writefile(o.lower + "/letter.doc", document);
    if (!o.mount()) GTEST_SKIP() << o.why;
    refusedasthedocument(o.merged, o.lower, o.lower + "/letter.doc");
    EXPECT_EQ(readfile(o.merged + "/letter.doc"), document);
}

// A new copy is in the document's group (root may give it any), not in the group of
// whoever runs the program, whose members could read what only the document's may.
TEST(DriveRuns, NewCopyInTheDocumentsGroup) {
    hostdisks::systemusers accounts;
    if (!accounts.why.empty()) GTEST_SKIP() << accounts.why;
    if (!accounts.group("pndrivegroup")) GTEST_SKIP() << accounts.why;
    const gid_t secret = ::getgrnam("pndrivegroup")->gr_gid;
    for (const char* program : {PARNO, STRIPNO}) {
        SCOPED_TRACE(program);
        vtermsession s(builtprogram(program));
        const fs::path doc = fs::path(s.directory()) / "secret.doc";
        writefile(doc, document);
        ASSERT_EQ(::chown(doc.c_str(), 0, secret), 0);
        ASSERT_EQ(::chmod(doc.c_str(), 0640), 0);
        ASSERT_NO_FATAL_FAILURE(runscript(
            s, named(program, "a:secret.doc", {{"if you want to change the program's defaults", "n"}, {"SECRET.PNX", "q"}}),
            0));
        struct stat st {};
        ASSERT_EQ(::stat((fs::path(s.directory()) / "SECRET.PNX").c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, secret);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
}

}  // namespace
