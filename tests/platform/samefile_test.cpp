// Whether two names are one file, on the folder of the test's own, which keeps case: names
// alike but for case are two files there, however they are spelt, and the same file under
// two names is one. (Folders that fold case are tried on exFAT and FAT in the tests of the
// programs, as root.) And the folding of names itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/samefile.h"

namespace fs = std::filesystem;

namespace {

struct stat looked(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

}  // namespace

TEST(SameFile, FoldedCase) {
    EXPECT_EQ(foldedcase("LETTER.Doc"), "letter.doc");
    EXPECT_EQ(foldedcase("\xc3\x89""COLE.DOC"), "\xc3\xa9""cole.doc");    // É
    EXPECT_EQ(foldedcase("\xce\xa3\xce\x9f.DOC"), "\xcf\x83\xce\xbf.doc");  // ΣΟ
    EXPECT_EQ(foldedcase("bad\xff\xc3.DOC"), "bad\xff\xc3.doc");           // no characters: as they are
    EXPECT_EQ(foldedcase(""), "");
}

// The comparison without a folded name made is the comparison of the folded names, for
// ASCII alone and for names with other characters or bytes that begin none.
TEST(SameFile, SameFoldedIsTheFoldedNamesCompared) {
    const char* names[] = {"LETTER.Doc", "letter.doc", "letter.do", "LETTER.DOX", "",
                           "\xc3\x89""COLE.DOC", "\xc3\xa9""cole.doc", "\xc3\xa9""COLE.DOCX",
                           "bad\xff\xc3.DOC", "BAD\xff\xc3.doc", "bad\xff\xc4.doc", "@[`{"};
    for (const char* a : names)
        for (const char* b : names) {
            SCOPED_TRACE(std::string(a) + " and " + b);
            EXPECT_EQ(samefolded(a, b), foldedcase(a) == foldedcase(b));
        }
}

TEST(SameFile, CaseKeptFolderHoldsTwoFiles) {
    std::string dir = fs::temp_directory_path() / ("samefile." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir + "/sub");
    fs::create_directories(dir + "/SUB");
    for (const char* n : {"a.pnx", "A.PNX", "sub/x.doc", "SUB/x.doc", "other.doc"})
        std::ofstream(dir + "/" + n) << n;
    ASSERT_EQ(::link((dir + "/a.pnx").c_str(), (dir + "/linked").c_str()), 0);
    ASSERT_EQ(::symlink(".", (dir + "/here").c_str()), 0);
    struct pair {
        std::string a, b;
        bool one;
    } cases[] = {
        {"a.pnx", "A.PNX", false},
        {"sub/x.doc", "SUB/x.doc", false},
        {"a.pnx", "other.doc", false},
        {"a.pnx", "linked", true},
        {"a.pnx", "here/a.pnx", true},
        {"A.PNX", "sub/../A.PNX", true},
    };
    caseanswers answers;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " and " + c.b);
        std::string a = dir + "/" + c.a, b = dir + "/" + c.b;
        EXPECT_EQ(maybeonefile(a, looked(a), b, looked(b), answers), c.one);
        EXPECT_EQ(maybeonefile(b, looked(b), a, looked(a), answers), c.one);
    }
    fs::remove_all(dir);
}
