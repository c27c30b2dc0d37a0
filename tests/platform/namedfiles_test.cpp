// The files of one call from the shell, found again by place and by identity: documents
// given under other spellings of their folder or as other names of one file, copies that
// share a place, many documents in a few folders. Real files in a folder of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/posix/blockio.h"
#include "platform/posix/namedfiles.h"

namespace fs = std::filesystem;

namespace {

class NamedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("namedfiles." + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir + "/sub");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void make(const std::string& name) const { std::ofstream(path(name)) << name; }
    static fileidentity identity(const std::string& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? identityof(st) : fileidentity{};
    }

    // The call's names, and each copy beside its document: the own name up to the first
    // period, in upper case, then .PNX, as the programs name them.
    void call(std::vector<std::string> documents) {
        given = std::move(documents);
        argv.clear();
        for (auto& d : given) argv.push_back(d.data());
        set.reset(new namedfiles(argv, [this](std::size_t i) { return copyof(i); }, answers));
    }
    std::string copyof(std::size_t i) const { return copybeside(given[i]); }
    static std::string copybeside(const std::string& d) {
        std::size_t slash = d.rfind('/') + 1;
        std::string stem = d.substr(slash, d.find('.', slash) - slash);
        for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return d.substr(0, slash) + stem + ".PNX";
    }
    namedfiles::owner find(std::size_t i) { return set->find(i, copyof(i), identity(copyof(i))); }

    std::string dir;
    std::vector<std::string> given;
    std::vector<char*> argv;
    caseanswers answers;
    std::unique_ptr<namedfiles> set;
};

void expectowner(const namedfiles::owner& got, namedfiles::owner::kind what, std::size_t index) {
    EXPECT_EQ(got.what, what);
    if (what != namedfiles::owner::none) {
        EXPECT_EQ(got.index, index);
    }
}

TEST_F(NamedFiles, ADocumentOfTheCallByPlaceOrByFile) {
    for (const char* n : {"a.doc", "A.PNX", "b.doc", "c.doc", "d.doc"}) make(n);
    // b's copy is another name of c; d's copy is there, a file of no document.
    ASSERT_EQ(::link(path("c.doc").c_str(), path("B.PNX").c_str()), 0);
    make("D.PNX");
    call({path("a.doc"), dir + "/sub/../A.PNX", path("b.doc"), path("c.doc"), path("d.doc")});
    expectowner(find(0), namedfiles::owner::document, 1);  // the same place, spelt otherwise
    expectowner(find(2), namedfiles::owner::document, 3);  // the same file under another name
    expectowner(find(4), namedfiles::owner::none, 0);
    // A document is not its own copy's owner here: placing the copy tells that.
    call({path("A.PNX")});
    EXPECT_EQ(set->find(0, path("A.PNX"), identity(path("A.PNX"))).what, namedfiles::owner::none);
}

TEST_F(NamedFiles, ACopyClaimedBefore) {
    for (const char* n : {"x.doc", "X.txt", "x.1", "y.doc", "z.doc"}) make(n);
    call({path("x.doc"), path("X.txt"), path("x.1"), path("y.doc"), path("z.doc")});
    // The three share one copy, X.PNX: only a claimed one owns it, the first of them.
    expectowner(find(1), namedfiles::owner::none, 0);
    set->claim(1);
    set->identify(1, identity(path("X.PNX")));
    expectowner(find(2), namedfiles::owner::copy, 1);
    set->claim(0);
    expectowner(find(2), namedfiles::owner::copy, 0);
    // y's copy is written; z's copy is then made another name of it: z's is y's.
    set->claim(3);
    make("Y.PNX");
    set->identify(3, identity(path("Y.PNX")));
    ASSERT_EQ(::link(path("Y.PNX").c_str(), path("Z.PNX").c_str()), 0);
    expectowner(find(4), namedfiles::owner::copy, 3);
    // Once Y.PNX is another file, the file it was is no copy of the call.
    fs::remove(path("Y.PNX"));
    make("Y.PNX");
    expectowner(find(4), namedfiles::owner::none, 0);
}

TEST_F(NamedFiles, ManyDocumentsInAFewFolders) {
    const int n = 3000;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) fs::create_directory(path("f" + std::to_string(i)));
    for (int i = 0; i < n; ++i) {
        std::string name = "f" + std::to_string(i % 3) + "/D" + std::to_string(i) + ".DOC";
        make(name);
        names.push_back(path(name));
    }
    // The last document is the first one's copy, made there as a link of the second.
    std::string first = copybeside(names[0]);
    ASSERT_EQ(first, path("f0/D0.PNX"));
    ASSERT_EQ(::link(names[1].c_str(), first.c_str()), 0);
    names.push_back(first);
    call(names);
    expectowner(find(0), namedfiles::owner::document, 1);  // by file: the first of the two
    for (int i = 1; i < n; i += 7) {
        SCOPED_TRACE(i);
        expectowner(find(static_cast<std::size_t>(i)), namedfiles::owner::none, 0);
        set->claim(static_cast<std::size_t>(i));
        make(copyof(static_cast<std::size_t>(i)).substr(dir.size() + 1));
        set->identify(static_cast<std::size_t>(i), identity(copyof(static_cast<std::size_t>(i))));
    }
    // Copies of documents not yet claimed made other names of claimed ones: the first, one
    // in the middle and the last.
    for (auto [later, claimed] : {std::pair{2, 1}, {3, 1499}, {4, 2997}}) {
        SCOPED_TRACE(claimed);
        ASSERT_EQ(::link(copyof(claimed).c_str(), copyof(later).c_str()), 0);
        expectowner(find(later), namedfiles::owner::copy, claimed);
    }
}

// The fingerprints of many files added one by one (merged as they come) or appended and
// sorted at once, in both widths of entry: each fingerprint leads to every index given it,
// once, and to no index never given; appended and sorted, in the order of the index. Few
// distinct fingerprints, so that each leads to many.
TEST(PrintList, EveryIndexOfAFingerprintOnce) {
    for (std::size_t count : {std::size_t{1}, std::size_t{700}, std::size_t{5000}, std::size_t{70000}}) {
        for (bool oneatatime : {true, false}) {
            SCOPED_TRACE(std::to_string(count) + (oneatatime ? " added" : " appended"));
            std::mt19937 random(static_cast<unsigned>(count));
            printlist list;
            list.reserve(count);
            std::map<std::uint32_t, std::vector<std::size_t>> given;
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t print = static_cast<std::uint32_t>(random() % 97) * 0x9E3779B9u;
                given[print].push_back(i);
                if (oneatatime) list.add(print, i);
                else list.append(print, i);
            }
            if (!oneatatime) list.sort();
            for (const auto& [print, indexes] : given) {
                std::vector<std::size_t> found;
                list.candidates(print, [&](std::size_t i) {
                    found.push_back(i);
                    return true;
                });
                if (oneatatime) std::sort(found.begin(), found.end());
                ASSERT_EQ(found, indexes) << print;
            }
        }
    }
}

}  // namespace
