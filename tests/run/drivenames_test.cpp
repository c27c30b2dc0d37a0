// Both programs run whole over host folders as drives: the names a folder holds today (long,
// mixed-case, with blanks, several periods or PC characters, in folders inside the drive)
// found from the typed answers, the copy made under its derived name in its folder, on a
// drive of its own; and names that try to leave the drive's folder, which find nothing and
// touch nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "parno/description.h"
#include "platform/posix/drives.h"
#include "tests/support/responder.h"
#include "platform/sim/simmachine.h"
#include "program/sequence.h"
#include "stripno/description.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/simpc.h"
#include "tests/support/transform.h"
#include "tests/support/hostfile.h"

namespace fs = std::filesystem;

namespace {

const description& program(bool parno) { return parno ? parnodescription : stripnodescription; }

std::set<std::string> tree(const fs::path& top) {
    std::set<std::string> out;
    for (auto e = fs::recursive_directory_iterator(top); e != fs::recursive_directory_iterator();
         ++e)
        out.insert(fs::relative(e->path(), top).string());
    return out;
}

// A document of two paragraphs whose first line names the file, so that every copy differs.
std::string documentfor(const std::string& name) {
    return name + "\r\n     First paragraph.\r\n     7.  Second one.\r\n\x1a";
}

// One whole run over the drives, a step at each wait; 0 after the completion screen's key,
// 1 after a failure screen's.
void runchecked(simpc& r, const std::vector<std::string>& steps) {
    int status = r.run(steps);
    if (r.scriptranout) return;
    bool completed = !r.shots.empty() && kindof(r.shots.back()) == screenkind::completion;
    EXPECT_EQ(status, completed ? exitstatus::completed : exitstatus::failed);
}

// Row 15 of the completion screen as it reads, without the blanks after it.
std::string copyrow(const screenimage& image) {
    std::string r = rowtext(image, 15);
    return r.erase(r.find_last_not_of(' ') + 1);
}

expectedscreen notfoundscreen(bool parno, const std::string& infile) {
    return failurescreen(screenkind::notfound, program(parno), infile);
}

// Drive A (and C, D) is the folder work, drive B the folder floppy beside it; elsewhere
// lies beside both, outside every drive.
class DriveFolders : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/drivenamesXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        outer = pattern;
        for (const char* folder : {"work", "work/OLD.DIR", "work/My Documents",
                                   "work/My Documents/2024", "floppy", "floppy/OLD.DIR",
                                   "elsewhere"})
            fs::create_directory(outer / folder);
        for (const char* name :
             {"work/letter.doc", "work/MiXeD.Doc", "work/chapter-one.ws", "work/Letter to Ann.doc",
              "work/notes.2024.ws", "work/Notes.2024.ws", "work/caf\u00e9 cr\u00e8me.doc",
              "work/OLD.DIR/NOTES.DOC", "work/OLD.DIR/README",
              "work/My Documents/2024/report.final.ws", "elsewhere/SECRET.DOC"})
            writefile(outer / name, documentfor(name));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(outer, ignored);
    }

    // Runs the program with drive B given the folder floppy.
    screenimage run(bool parno, const std::string& name, const std::string& drivekeys = "",
                    const std::vector<std::string>& defaults = {}) {
        posixdrives disks((outer / "work").string());
        EXPECT_EQ(disks.givefolder('B', (outer / "floppy").string()), 0);
        simpc r(program(parno), disks);
        runchecked(r, runsteps(parno, name, drivekeys, defaults));
        return r.shots.empty() ? screenimage{} : r.last();
    }

    fs::path outer;
};

TEST_F(DriveFolders, EachAnswerFindsItsFileAndPlacesTheCopy) {
    struct namecase {
        bool parno;
        std::string typed;
        std::string drivekeys;
        std::vector<std::string> defaults;
        const char* document;  // under outer, or nullptr: the not-found screen
        const char* copy;      // under outer, or nullptr: no copy can be made
        std::string outfile;   // the infile of the not-found screen
    };
    const namecase cases[] = {
        // 8.3 names as ever: found whatever their case, the copy in upper case.
        {true, "letter.doc", "a", {}, "work/letter.doc", "work/LETTER.PNX", "A:LETTER.PNX"},
        {true, "A:mixed.doc", "", {}, "work/MiXeD.Doc", "work/MIXED.PNX", "A:MIXED.PNX"},
        {true, "A:LETTER.DOC", "", {"B", "\r"}, "work/letter.doc", "floppy/LETTER.PNX",
         "B:LETTER.PNX"},
        // Today's names.
        {true, "A:chapter-one.ws", "", {}, "work/chapter-one.ws", "work/CHAPTER-ONE.PNX",
         "A:CHAPTER-ONE.PNX"},
        {true, "\"Letter to Ann.doc\"", "c", {}, "work/Letter to Ann.doc",
         "work/LETTER TO ANN.PNX", "C:LETTER TO ANN.PNX"},
        {false, "a:Letter to Ann.doc", "", {}, "work/Letter to Ann.doc",
         "work/LETTER TO ANN.PNX", "A:LETTER TO ANN.PNX"},
        // The quotes after the drive, as around the whole name; a closing one may be missing.
        {true, "A:\"Letter to Ann.doc\"", "", {}, "work/Letter to Ann.doc",
         "work/LETTER TO ANN.PNX", "A:LETTER TO ANN.PNX"},
        {false, "a:\"Letter to Ann.doc", "", {}, "work/Letter to Ann.doc",
         "work/LETTER TO ANN.PNX", "A:LETTER TO ANN.PNX"},
        {true, "A:\"Letter\" to Ann.doc", "", {}, nullptr, nullptr, "A:\"LETTER\" TO ANN.DOC"},
        {true, "A:notes.2024.ws", "", {}, "work/Notes.2024.ws", "work/NOTES.PNX", "A:NOTES.PNX"},
        {false, "a:notes.2024.ws", "", {}, "work/notes.2024.ws", "work/NOTES.PNX", "A:NOTES.PNX"},
        {true, "A:caf\x82 cr\x8a" "me.doc", "", {}, "work/caf\u00e9 cr\u00e8me.doc",
         "work/CAF\u00e9 CR\u00e8ME.PNX", "A:CAF\x82 CR\x8aME.PNX"},
        // Folders inside the drive; the copy beside the document, or on B in the same folder.
        {true, "A:\\OLD.DIR\\NOTES.DOC", "", {}, "work/OLD.DIR/NOTES.DOC",
         "work/OLD.DIR/NOTES.PNX", "A:\\OLD.DIR\\NOTES.PNX"},
        {false, "old.dir\\readme", "d", {}, "work/OLD.DIR/README", "work/OLD.DIR/README.PNX",
         "D:OLD.DIR\\README.PNX"},
        {true, "A:\\my documents\\2024\\report.final.ws", "", {},
         "work/My Documents/2024/report.final.ws", "work/My Documents/2024/REPORT.PNX",
         "A:\\MY DOCUMENTS\\2024\\REPORT.PNX"},
        {true, "A:\\OLD.DIR\\NOTES.DOC", "", {"b", "\r"}, "work/OLD.DIR/NOTES.DOC",
         "floppy/OLD.DIR/NOTES.PNX", "B:\\OLD.DIR\\NOTES.PNX"},
        // A folder B does not have: the copy cannot be made there.
        {true, "A:\\my documents\\2024\\report.final.ws", "", {"B", "\r"},
         "work/My Documents/2024/report.final.ws", nullptr, ""},
        // Names the folders do not hold.
        {true, "A:VERYLONGNAME.DOC", "", {}, nullptr, nullptr, "A:VERYLONGNAME.DOC"},
        {true, "A:\\OLD.DIR\\LETTER.DOC", "", {}, nullptr, nullptr, "A:\\OLD.DIR\\LETTER.DOC"},
        {true, "A:\\NOWHERE\\LETTER.DOC", "", {}, nullptr, nullptr, "A:\\NOWHERE\\LETTER.DOC"},
        {true, "B:LETTER.DOC", "", {}, nullptr, nullptr, "B:LETTER.DOC"},
    };
    for (const namecase& c : cases) {
        SCOPED_TRACE(c.typed + " " + c.drivekeys + (c.defaults.empty() ? "" : " to " + c.defaults[0]));
        std::set<std::string> before = tree(outer);
        screenimage shown = run(c.parno, c.typed, c.drivekeys, c.defaults);
        std::set<std::string> after = tree(outer);
        if (c.document == nullptr) {
            EXPECT_TRUE(samescreen(shown, notfoundscreen(c.parno, c.parno ? c.outfile : "")));
        } else if (c.copy == nullptr) {
            EXPECT_TRUE(samescreen(shown, failurescreen(screenkind::toomanyfiles, parnodescription)));
        } else {
            EXPECT_EQ(copyrow(shown),
                      std::string(c.parno ? "         the numbered file is "
                                          : "         the unnumbered file is ") + c.outfile);
            transformresult t = transform(program(c.parno), documentfor(c.document));
            EXPECT_EQ(readfile(outer / c.copy), t.copy + t.tail);
            before.insert(c.copy);
        }
        EXPECT_EQ(after, before);
        if (c.document != nullptr) {
            EXPECT_EQ(readfile(outer / c.document), documentfor(c.document));
        }
        if (c.copy != nullptr) fs::remove(outer / c.copy);
    }
}

// What tries to leave the drive's folder finds nothing there and makes nothing anywhere:
// parent parts, empty parts, folders that are links out of the drive, names longer than a
// host name, control codes. A document that is itself a link is read, as ever.
TEST_F(DriveFolders, NothingOutsideTheDrivesFolder) {
    ASSERT_EQ(::symlink("/", (outer / "work/ROOT").c_str()), 0);
    ASSERT_EQ(::symlink("..", (outer / "work/UP").c_str()), 0);
    ASSERT_EQ(::symlink("OLD.DIR", (outer / "work/INNER").c_str()), 0);
    const std::string longname(255, 'N');
    struct { bool parno; std::string typed; std::string drivekeys; std::string infile; } cases[] = {
        {true, "..", "a", "A:.."},
        {true, "A:\\..\\elsewhere\\SECRET.DOC", "", "A:\\..\\ELSEWHERE\\SECRET.DOC"},
        {true, "\\\\..\\\\", "a", "A:\\\\..\\\\"},
        {false, "a:\\\\..\\\\secret.doc", "", ""},
        {true, "A:OLD.DIR\\..\\..\\elsewhere\\SECRET.DOC", "", "A:OLD.DIR\\..\\..\\ELSEWHERE\\SECRET.DOC"},
        {true, "A:\\ROOT\\etc\\passwd", "", "A:\\ROOT\\ETC\\PASSWD"},
        {true, "A:\\UP\\elsewhere\\SECRET.DOC", "", "A:\\UP\\ELSEWHERE\\SECRET.DOC"},
        {true, "A:\\INNER\\NOTES.DOC", "", "A:\\INNER\\NOTES.DOC"},  // no link to a folder
        {true, "A:/etc/passwd", "", "A:/ETC/PASSWD"},
        {true, longname, "a", "A:" + longname},
        {false, "a:" + longname.substr(2), "", ""},
        {true, "A:\x01\x04.DOC", "", "A:\x01\x04.DOC"},
        {true, "A:OLD.DIR\\\x01\\NOTES.DOC", "", "A:OLD.DIR\\\x01\\NOTES.DOC"},
    };
    std::set<std::string> before = tree(outer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        screenimage shown = run(c.parno, c.typed, c.drivekeys);
        if (c.infile.size() < 40) {
            EXPECT_TRUE(samescreen(shown, notfoundscreen(c.parno, c.infile)));
        } else {
            // A long name wraps over the rows of the screen, whose other texts stay put.
            EXPECT_EQ(rowtext(shown, 15).substr(12, 32), "you simply mistyped the filename");
            EXPECT_EQ(rowtext(shown, 21).substr(9, 17), "press \"E\" to EXIT");
        }
    }
    EXPECT_EQ(tree(outer), before);

    // A copy can go only where a document can be found.
    EXPECT_TRUE(samescreen(run(true, "A:LETTER.DOC", "", {"A", "/../x\r"}),
                           notfoundscreen(true, "A:LETTER.DOC")));
    EXPECT_EQ(tree(outer), before);

    ASSERT_EQ(::symlink("../elsewhere/SECRET.DOC", (outer / "work/LINK.DOC").c_str()), 0);
    EXPECT_EQ(copyrow(run(true, "A:LINK.DOC")), "         the numbered file is A:LINK.PNX");
    transformresult t = transform(parnodescription, documentfor("elsewhere/SECRET.DOC"));
    EXPECT_EQ(readfile(outer / "work/LINK.PNX"), t.copy + t.tail);
    EXPECT_EQ(readfile(outer / "elsewhere/SECRET.DOC"), documentfor("elsewhere/SECRET.DOC"));
    EXPECT_EQ(fs::symlink_status(outer / "work/LINK.PNX").type(), fs::file_type::regular);
}

}  // namespace
