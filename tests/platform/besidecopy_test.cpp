// The host drives' copy written beside its place, through the drive calls themselves: what
// the name holds while the copy is written, after its close and after the program gives it
// up, with an earlier copy and without, written or not; the earlier copy's identity and hold;
// a file put in the name's place meanwhile.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/drives.h"
#include "records/splitname.h"
#include "tests/support/hostfile.h"

namespace fs = std::filesystem;

namespace {

struct folder {
    folder() {
        std::string t = (fs::temp_directory_path() / "besideXXXXXX").string();
        if (::mkdtemp(t.data()) == nullptr) throw std::runtime_error("mkdtemp");
        path = t;
    }
    ~folder() {
        std::error_code e;
        fs::remove_all(path, e);
    }
    std::string at(const std::string& name) const { return path + "/" + name; }
    bool has(const std::string& name) const { return fs::exists(fs::symlink_status(at(name))); }
    // The names that begin with a period: temporaries.
    std::vector<std::string> hidden() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(path))
            if (e.path().filename().string()[0] == '.') r.push_back(e.path().filename());
        return r;
    }
    std::string path;
};

std::vector<std::uint8_t> blocks(int n, std::uint8_t byte) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(n) * 128, byte);
}

// The copy opened as the record layer opens it: the earlier one, else a new one.
int opencopy(posixdrives& d, int& handle) {
    dosname n = splitname("A:COPY.PNX");
    int code = d.openexisting(n, true, handle);
    return code == 0 ? 0 : d.create(n, handle);
}

}  // namespace

TEST(BesideCopy, NameKeepsWhatItHeldUntilTheClose) {
    struct copycase {
        const char* what;
        bool earlier;
        bool write;
        bool abandon;
        std::string named;  // what COPY.PNX holds at the end; "-" for no file
    };
    const std::string older(1000, 'E');
    const std::string written = std::string(256, 'N') + older.substr(256);
    const copycase cases[] = {
        {"earlier, written, closed", true, true, false, written},
        {"earlier, written, given up", true, true, true, older},
        {"earlier, unwritten, closed", true, false, false, older},
        {"earlier, unwritten, given up", true, false, true, older},
        {"new, written, closed", false, true, false, std::string(256, 'N')},
        {"new, written, given up", false, true, true, "-"},
        {"new, unwritten, closed", false, false, false, ""},
        {"new, unwritten, given up", false, false, true, "-"},
    };
    for (const copycase& c : cases) {
        SCOPED_TRACE(c.what);
        folder f;
        if (c.earlier) writefile(f.at("COPY.PNX"), older);
        posixdrives d(f.path);
        int h = -1;
        ASSERT_EQ(opencopy(d, h), 0);
        ASSERT_TRUE(d.holdalone(h));
        std::uint64_t length = 0;
        ASSERT_EQ(d.length(h, length), 0);
        EXPECT_EQ(length, c.earlier ? older.size() : 0u) << "the copy reads what the name holds";
        if (c.write) {
            ASSERT_EQ(d.writeblocks(h, 0, 2, blocks(2, 'N').data()), 0);
            // Read back from beside the name, which still holds what it held.
            std::vector<std::uint8_t> back(256);
            ASSERT_EQ(d.readblocks(h, 0, 2, back.data()), 0);
            EXPECT_EQ(back, blocks(2, 'N'));
            EXPECT_EQ(readfile(f.at("COPY.PNX")), c.earlier ? older : "");
        }
        EXPECT_TRUE(d.stillnamed(h));
        if (c.abandon) d.abandonwrites();
        EXPECT_EQ(d.close(h), 0);
        if (c.named == "-")
            EXPECT_FALSE(f.has("COPY.PNX"));
        else
            EXPECT_EQ(readfile(f.at("COPY.PNX")), c.named);
        EXPECT_EQ(f.hidden(), std::vector<std::string>{});
    }
}

// The copy stands for the file at its name: its identity, and the hold another program has
// on it, are that file's.
TEST(BesideCopy, IdentityAndHoldAreTheEarlierCopys) {
    folder f;
    writefile(f.at("COPY.PNX"), "earlier");
    int other = ::open(f.at("COPY.PNX").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    posixdrives d(f.path);
    int h = -1;
    ASSERT_EQ(opencopy(d, h), 0);
    struct stat st {};
    ASSERT_EQ(::fstat(other, &st), 0);
    EXPECT_EQ(d.identity(h), (fileidentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}));
    EXPECT_FALSE(d.holdalone(h)) << "another program holds the earlier copy";
    EXPECT_EQ(d.close(h), 0);
    EXPECT_EQ(readfile(f.at("COPY.PNX")), "earlier");
    ::close(other);
    EXPECT_EQ(f.hidden(), std::vector<std::string>{});
}

// Another program puts a file in the copy's place while it is written: the name is no
// longer the copy's, and what was put there stays.
TEST(BesideCopy, FilePutInItsPlaceStays) {
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "earlier copy" : "new copy");
        folder f;
        if (earlier) writefile(f.at("COPY.PNX"), "earlier");
        posixdrives d(f.path);
        int h = -1;
        ASSERT_EQ(opencopy(d, h), 0);
        ASSERT_TRUE(d.holdalone(h));
        ASSERT_EQ(d.writeblocks(h, 0, 1, blocks(1, 'N').data()), 0);
        writefile(f.at("other"), "put in its place");
        ASSERT_EQ(::rename(f.at("other").c_str(), f.at("COPY.PNX").c_str()), 0);
        EXPECT_FALSE(d.stillnamed(h));
        EXPECT_EQ(d.close(h), 0);
        EXPECT_EQ(readfile(f.at("COPY.PNX")), "put in its place");
        EXPECT_EQ(f.hidden(), std::vector<std::string>{});
    }
}

// A document that ends before the length it had when it was opened fails the read that
// meets the missing bytes; a read past the opening length reads zero bytes as ever.
TEST(BesideCopy, DocumentCutWhileReadFailsItsRead) {
    folder f;
    writefile(f.at("DOC.DOC"), std::string(1000, 'D'));
    posixdrives d(f.path);
    int h = -1;
    ASSERT_EQ(d.openexisting(splitname("A:DOC.DOC"), false, h), 0);
    std::vector<std::uint8_t> b(256);
    EXPECT_EQ(d.readblocks(h, 7, 2, b.data()), 0) << "the last block and one past the end";
    ASSERT_EQ(::truncate(f.at("DOC.DOC").c_str(), 300), 0);
    EXPECT_EQ(d.readblocks(h, 0, 2, b.data()), 0) << "bytes that are still there";
    EXPECT_EQ(d.readblocks(h, 2, 2, b.data()), 72) << "bytes that went";
    EXPECT_EQ(d.readblocks(h, 8, 1, b.data()), 0) << "past the opening length";
    EXPECT_EQ(d.close(h), 0);
}
