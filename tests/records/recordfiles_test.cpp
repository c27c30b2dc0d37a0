// The record files and the drives under them: name splitting, one table of record-file cases
// run against the host drives in a temporary directory and against the simulated drives,
// the disk calls that one record costs, and the rules of the host directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "records/recordfiles.h"
#include "platform/posix/drives.h"
#include "platform/sim/faultydrives.h"
#include "platform/sim/simdrives.h"
#include "tests/support/failcode.h"

namespace {

namespace fs = std::filesystem;

// Bytes that differ from record to record and from zero.
std::string pattern(std::size_t n, int seed = 1) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(1 + (i * 31 + static_cast<std::size_t>(seed) * 7) % 255);
    return s;
}

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// "drive:folder\\folder\\base.ext" for an 8.3 name, "drive:folder\\<long name>" for a long one.
std::string splitted(const dosname& n) {
    std::string s = std::string(1, n.drive ? n.drive : '0') + ":";
    for (const std::string& f : n.folders) s += f + "\\";
    if (!n.longname.empty()) return s + "<" + n.longname + ">";
    return s + std::string(n.base, 8) + "." + std::string(n.ext, 3);
}

// ---- name splitting ----

struct namecase {
    const char* name;
    const char* expect;  // as splitted gives it, or nullptr for code 52
};

TEST(SplitName, Table) {
    const namecase cases[] = {
        // Only 8.3 names: split as DOS splits them.
        {"EIGHTCHR.DOC", "0:EIGHTCHR.DOC"},
        {"LETTER", "0:LETTER  .   "},
        {"LETTER.", "0:LETTER  .   "},
        {"A:LETTER.DOC", "A:LETTER  .DOC"},
        {"b:letter.doc", "B:letter  .doc"},  // the drive letter counts upper case, the name as typed
        {"Z:X", "Z:X       .   "},
        {"MY FILE.D\x8e", "0:MY FILE .D\x8e "},  // blanks and PC characters are stored
        {"", "0:        .   "},
        {"A:", "A:        .   "},
        // Any other name is kept whole, as the host holds such names.
        {"VERYLONGNAME", "0:<VERYLONGNAME>"},
        {"VERYLONGNAME.DOC", "0:<VERYLONGNAME.DOC>"},
        {"NINECHARS.DOC", "0:<NINECHARS.DOC>"},
        {"A.DOCUMENT", "0:<A.DOCUMENT>"},
        {"A.DOC.X", "0:<A.DOC.X>"},
        {"A..DOC", "0:<A..DOC>"},
        {"A:notes.2024.ws", "A:<notes.2024.ws>"},
        {"A:chapter-one+[two];=3", "A:<chapter-one+[two];=3>"},
        {"A:Letter to Ann.doc", "A:<Letter to Ann.doc>"},
        {".DOC", "0:<.DOC>"},
        {"A:*.DOC", "A:<*.DOC>"},
        {"A.DO.C", "0:<A.DO.C>"},
        {"A.B.C", "0:<A.B.C>"},
        {"A:B:C", "A:<B:C>"},
        {"A:caf\x82 cr\x8ame.doc", "A:<caf\x82 cr\x8ame.doc>"},
        // Folders inside the drive, with or without the backslash that starts at its top.
        {"A:\\OLD.DIR\\NOTES.DOC", "A:OLD.DIR\\NOTES   .DOC"},
        {"A:OLD.DIR\\NOTES.DOC", "A:OLD.DIR\\NOTES   .DOC"},
        {"\\X", "0:X       .   "},
        {"A:\\My Documents\\2024\\notes.2024.ws", "A:My Documents\\2024\\<notes.2024.ws>"},
        // What no host entry holds, or what would leave the drive's folder.
        {":LETTER", nullptr},                  // an empty drive part
        {"AB:LETTER", nullptr},                // a drive part of two characters
        {"1:LETTER", nullptr},
        {"SUB/X.DOC", nullptr},
        {"ABCDEFGHIJK/", nullptr},
        {"..\\X", nullptr},
        {"A:\\..\\X", nullptr},
        {"A:\\\\..\\\\", nullptr},
        {"A:OLD.DIR\\.\\X", nullptr},
        {"A:OLD.DIR\\..", nullptr},
        {"A:..", nullptr},
        {"A:.", nullptr},
        {"A:OLD.DIR\\", nullptr},            // a folder, no file
        {"A:\\\\X", nullptr},                // an empty folder name
        {"A:OLD\\\\X", nullptr},
        {"A:../ESCAPE", nullptr},
        {"X\x1f.DOC", nullptr},
        {"A:LONG NAME\x01", nullptr},
        {"A:DIR\x09\\X", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expect == nullptr) {
            EXPECT_EQ(failcode([&] { splitname(c.name); }), 52);
        } else {
            dosname n{};
            EXPECT_EQ(failcode([&] { n = splitname(c.name); }), 0);
            EXPECT_EQ(splitted(n), c.expect);
        }
    }
    EXPECT_EQ(failcode([] { splitname(text("A:X\0Y", 5)); }), 52);
}

TEST(FailureText, EveryCodeAndTheUnnamed) {
    const std::pair<int, const char*> table[] = {
        {5, "Illegal function call"}, {7, "Out of memory"},       {14, "Out of string space"},
        {52, "Bad file number"},      {53, "File not found"},     {54, "Bad file mode"},
        {55, "File already open"},    {57, "Device I/O Error"},   {61, "Disk full"},
        {67, "Too many files"},       {70, "Disk Write Protect"}, {71, "Disk not Ready"},
        {72, "Disk Media Error"},     {0, "Unprintable error"},   {6, "Unprintable error"},
        {999, "Unprintable error"},
    };
    for (const auto& [code, name] : table) EXPECT_STREQ(failuretext(code), name) << code;
    for (const auto& e : err::names) EXPECT_STRNE(failuretext(e.value), err::unnamed);
}

// ---- one contract for both drive sets ----

// A folder of files as a test sees it, on the host or in memory.
class world {
public:
    explicit world(bool onhost) : host(onhost) {
        if (host) {
            std::string t = (fs::temp_directory_path() / "recordsXXXXXX").string();
            if (::mkdtemp(t.data()) == nullptr) throw std::runtime_error("mkdtemp");
            dir = t;
            real = std::make_unique<posixdrives>(dir.string());
        } else {
            sim = std::make_unique<simdrives>();
        }
    }
    ~world() {
        if (!host) return;
        std::error_code e;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, e);
        for (const auto& entry : fs::directory_iterator(dir, e))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, e);
        fs::remove_all(dir, e);
    }
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    drives& disks() { return host ? static_cast<drives&>(*real) : *sim; }
    // The host's drives write a copy beside its place and give it the name when it is
    // closed; the simulated diskette takes each record under the name at once.
    bool writesbeside() const { return host; }

    void put(const std::string& name, const std::string& bytes) {
        if (!host) return sim->put(name, bytes);
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    void putfolder(const std::string& name) {
        if (!host) return sim->putother(name);
        fs::create_directory(dir / name);
    }
    bool has(const std::string& name) {
        return host ? fs::exists(fs::symlink_status(dir / name)) : sim->has(name);
    }
    std::string get(const std::string& name) {
        if (!host) return sim->get(name);
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> names(const std::string& folder = "") {
        if (!host) return folder.empty() ? sim->names() : sim->names("A:" + folder);
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(dir / folder)) r.push_back(e.path().filename());
        std::sort(r.begin(), r.end());
        return r;
    }
    // The disk becomes write-protected; false where the host cannot show it (root may
    // write everywhere).
    bool writeprotect() {
        if (!host) return sim->flags('A').writeprotected = true;
        if (::geteuid() == 0) return false;
        for (const auto& e : fs::directory_iterator(dir))
            fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write |
                                          fs::perms::others_write,
                            fs::perm_options::remove);
        fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write |
                                 fs::perms::others_write,
                        fs::perm_options::remove);
        return true;
    }
    // The drive's door opens (71) or its medium goes bad (72); only the simulated drives.
    bool fault(int code) {
        if (host) return false;
        (code == 71 ? sim->flags('A').notready : sim->flags('A').mediaerror) = true;
        return true;
    }

    bool host;
    fs::path dir;
    std::unique_ptr<posixdrives> real;
    std::unique_ptr<simdrives> sim;
};

struct contractcase {
    const char* name;
    std::function<void(world&)> run;
};

// The next record, read.
text record(recordfiles& f, int number) { return text(f.readnext(number)); }

void putrecord(recordfiles& f, int number, const text& t) {
    f.setrecord(number, t);
    f.writenext(number);
}

// What a file holds after records are written over it: the record layer's layout rules
// written out plainly, 128-byte blocks written whole, a file never shortened.
struct filemodel {
    std::string bytes;
    void write(std::uint32_t n, const std::string& r) {
        std::size_t start = (n - 1) * r.size();
        std::size_t end = (start + r.size() + 127) / 128 * 128;
        if (bytes.size() < end) bytes.resize(end, '\0');
        bytes.replace(start, r.size(), r);
    }
    std::string read(std::uint32_t n, std::size_t length) const {
        std::size_t start = (n - 1) * length;
        std::string r = start < bytes.size() ? bytes.substr(start, length) : std::string();
        return r + zeros(length - r.size());
    }
};

const std::vector<contractcase>& contractcases() {
    static const std::vector<contractcase> cases = {
        {"Document300",
         [](world& w) {
             std::string doc = pattern(300);
             w.put("DOC300.DOC", doc);
             recordfiles f(w.disks());
             f.openrecords(1, "A:DOC300.DOC", 255);
             EXPECT_EQ(record(f, 1), doc.substr(0, 255));
             EXPECT_EQ(record(f, 1), doc.substr(255) + zeros(210));
             EXPECT_EQ(record(f, 1), zeros(255));
             f.closeall();
             EXPECT_EQ(w.get("DOC300.DOC"), doc);  // reading never writes
         }},
        {"EmptyDocument",
         [](world& w) {
             w.put("EMPTY.DOC", "");
             recordfiles f(w.disks());
             f.openread(1, "A:EMPTY.DOC");
             f.closeall();
             f.openrecords(1, "A:EMPTY.DOC", 255);
             EXPECT_EQ(record(f, 1), zeros(255));
             f.closeall();
             EXPECT_EQ(w.get("EMPTY.DOC"), "");
         }},
        {"ThreeRecords",
         [](world& w) {
             recordfiles f(w.disks());
             f.openrecords(2, "A:NEW.PNX", 255);
             EXPECT_TRUE(w.has("NEW.PNX"));
             std::string all;
             for (int n = 1; n <= 3; ++n) {
                 putrecord(f, 2, pattern(255, n));
                 all += pattern(255, n);
                 // On the disk at once, grown to the end of the last block written; beside
                 // its place, the name holds the empty file made for it until the close.
                 EXPECT_EQ(w.get("NEW.PNX"), w.writesbeside() ? "" : all + zeros(static_cast<std::size_t>(n)));
             }
             f.closeall();
             EXPECT_EQ(w.get("NEW.PNX").size(), 768u);
         }},
        {"OverExistingFile",
         [](world& w) {
             std::string old = pattern(1000, 9);
             w.put("OLD.DOC", old);
             recordfiles f(w.disks());
             f.openrecords(2, "A:OLD.DOC", 255);
             putrecord(f, 2, pattern(255, 2));
             f.closeall();
             EXPECT_EQ(w.get("OLD.DOC"), pattern(255, 2) + old.substr(255));
         }},
        {"OpenFailures",
         [](world& w) {
             w.put("LETTER.DOC", pattern(10));
             recordfiles f(w.disks());
             EXPECT_EQ(failcode([&] { f.openread(1, "A:NOFILE.DOC"); }), 53);
             EXPECT_EQ(failcode([&] { f.openread(1, "A:NINECHARS.DOC"); }), 53);
             EXPECT_EQ(failcode([&] { f.openread(1, "A:NO/SUCH.DOC"); }), 52);
             EXPECT_EQ(failcode([&] { f.openread(1, "E:LETTER.DOC"); }), 53);
             EXPECT_EQ(failcode([&] { f.openrecords(2, "E:LETTER.PNX", 255); }), 67);
             EXPECT_EQ(failcode([&] { f.openread(0, "A:LETTER.DOC"); }), 52);
             EXPECT_EQ(failcode([&] { f.openrecords(128, "A:LETTER.DOC", 255); }), 52);
             // A failed open leaves the number free.
             EXPECT_EQ(failcode([&] { f.openread(1, "A:LETTER.DOC"); }), 0);
             EXPECT_EQ(failcode([&] { f.openread(1, "A:LETTER.DOC"); }), 55);
             EXPECT_EQ(failcode([&] { f.openrecords(1, "A:LETTER.DOC", 255); }), 55);
             EXPECT_EQ(failcode([&] { f.openrecords(127, "A:LETTER.DOC", 255); }), 0);
             f.closeall();
             EXPECT_EQ(failcode([&] { f.openread(1, "A:LETTER.DOC"); }), 0);  // free again
             f.closeall();
             EXPECT_EQ(w.names(), std::vector<std::string>{"LETTER.DOC"});
         }},
        {"BadFileMode",
         [](world& w) {
             w.put("LETTER.DOC", pattern(10));
             recordfiles f(w.disks());
             EXPECT_EQ(failcode([&] { f.readnext(3); }), 54);
             EXPECT_EQ(failcode([&] { f.writenext(3); }), 54);
             EXPECT_EQ(failcode([&] { f.readnext(0); }), 52);
             EXPECT_EQ(failcode([&] { f.writenext(200); }), 52);
             f.openread(1, "A:LETTER.DOC");
             EXPECT_EQ(failcode([&] { f.readnext(1); }), 54);  // open, but not for records
             EXPECT_EQ(failcode([&] { f.writenext(1); }), 54);
             f.setrecord(9, "X");
             f.closeall();
         }},
        {"DiskFullClosesTheFile",
         [](world& w) {
             faultydrives d(w.disks());
             d.failat(2, 61, false, diskcall::writeblocks);
             recordfiles f(d);
             f.openrecords(2, "A:FULL.PNX", 255);
             putrecord(f, 2, pattern(255, 1));
             EXPECT_EQ(failcode([&] { putrecord(f, 2, pattern(255, 2)); }), 61);
             EXPECT_EQ(d.calls(diskcall::close), 1);  // closed at once
             EXPECT_EQ(w.get("FULL.PNX"), pattern(255, 1) + zeros(1));
             EXPECT_EQ(failcode([&] { f.writenext(2); }), 54);
             EXPECT_EQ(failcode([&] { f.readnext(2); }), 54);
             EXPECT_EQ(failcode([&] { f.closeall(); }), 0);
             EXPECT_EQ(d.calls(diskcall::close), 1);  // nothing left to close
             f.openrecords(2, "A:FULL.PNX", 255);  // the number is free
             EXPECT_EQ(record(f, 2), pattern(255, 1));
             f.closeall();
         }},
        {"WriteProtected",
         [](world& w) {
             w.put("PROT.DOC", pattern(300));
             if (!w.writeprotect()) GTEST_SKIP() << "the host lets this user write anywhere";
             recordfiles f(w.disks());
             EXPECT_EQ(failcode([&] { f.openrecords(2, "A:PROT.PNX", 255); }), 70);
             EXPECT_FALSE(w.has("PROT.PNX"));
             EXPECT_EQ(failcode([&] { f.openrecords(1, "A:PROT.DOC", 255); }), 0);
             EXPECT_EQ(failcode([&] { putrecord(f, 1, "X"); }), 70);
             EXPECT_EQ(failcode([&] { f.writenext(1); }), 70);  // again, the same record
             EXPECT_EQ(record(f, 1), pattern(300).substr(0, 255));  // still at record 1
             EXPECT_EQ(failcode([&] { f.closeall(); }), 0);
             EXPECT_EQ(w.get("PROT.DOC"), pattern(300));
         }},
        {"DriveNotReady",
         [](world& w) {
             // The first read takes readaheadblocks blocks: records served from them need
             // the drive no more, and the first record beyond them meets the fault.
             std::string doc = pattern(readaheadblocks * doc::blocksize + 600);
             w.put("LETTER.DOC", doc);
             recordfiles f(w.disks());
             f.openrecords(1, "A:LETTER.DOC", 255);
             EXPECT_EQ(record(f, 1), doc.substr(0, 255));
             if (!w.fault(71)) GTEST_SKIP() << "a host directory is always ready";
             int inahead = readaheadblocks * doc::blocksize / 255;  // records wholly read ahead
             for (int n = 2; n <= inahead; ++n)
                 ASSERT_EQ(record(f, 1), doc.substr(static_cast<std::size_t>(n - 1) * 255, 255)) << n;
             EXPECT_EQ(failcode([&] { f.readnext(1); }), 71);
             EXPECT_EQ(failcode([&] { f.writenext(1); }), 71);
             recordfiles g(w.disks());
             EXPECT_EQ(failcode([&] { g.openread(1, "A:LETTER.DOC"); }), 71);
             EXPECT_EQ(failcode([&] { g.openrecords(2, "A:LETTER.PNX", 255); }), 71);
             // The door closed again: the failures moved nothing on.
             w.sim->flags('A').notready = false;
             EXPECT_EQ(record(f, 1), doc.substr(static_cast<std::size_t>(inahead) * 255, 255));
             EXPECT_EQ(failcode([&] { f.closeall(); }), 0);  // nothing was written
         }},
        {"MediaError",
         [](world& w) {
             w.put("LETTER.DOC", pattern(600));
             recordfiles f(w.disks());
             if (!w.fault(72)) GTEST_SKIP() << "a host directory has no bad sectors to order";
             EXPECT_EQ(failcode([&] { f.openread(1, "A:LETTER.DOC"); }), 72);
             EXPECT_EQ(failcode([&] { f.openrecords(2, "A:NEW.PNX", 255); }), 72);
         }},
        {"RecordLimit",
         [](world& w) {
             // A limit of 41 records and a little: record 41 starts at byte 10,200 below
             // it, record 42 at 10,455 beyond.
             recordfiles f(w.disks(), 255 * 40 + 100);
             f.openrecords(2, "A:BIG.PNX", 255);
             // Records wholly past the end read as zero bytes without asking the disk.
             for (int n = 1; n <= 40; ++n) f.readnext(2);
             putrecord(f, 2, "LAST");
             EXPECT_EQ(failcode([&] { f.writenext(2); }), 5);
             EXPECT_EQ(failcode([&] { f.readnext(2); }), 5);
             f.closeall();
             std::string big = w.get("BIG.PNX");
             EXPECT_EQ(big.size(), 82u * 128);  // grown to the end of the last block written
             EXPECT_EQ(big.substr(10200), "LAST" + std::string(251, ' ') + zeros(41));
             EXPECT_EQ(big.find_first_not_of('\0'), 10200u);
         }},
        {"RetryAfterFailure",
         [](world& w) {
             w.put("DOC.DOC", pattern(900, 4));
             faultydrives d(w.disks());
             recordfiles f(d);
             f.openrecords(1, "A:DOC.DOC", 255);
             f.openrecords(2, "A:DOC.PNX", 255);
             // A read that fails on: the record fails, with its own blocks read alone too.
             d.failat(1, 72, true, diskcall::readblocks);
             EXPECT_EQ(failcode([&] { f.readnext(1); }), 72);
             EXPECT_EQ(d.calls(diskcall::readblocks), 2);
             d.clearfault();
             EXPECT_EQ(record(f, 1), pattern(900, 4).substr(0, 255));
             putrecord(f, 2, pattern(255, 1));
             // A write that fails from here on, and then the disk is mended.
             d.failat(d.calls(diskcall::writeblocks) + 1, 70, true, diskcall::writeblocks);
             f.setrecord(2, pattern(255, 2));
             EXPECT_EQ(failcode([&] { f.writenext(2); }), 70);
             EXPECT_EQ(failcode([&] { f.writenext(2); }), 70);
             d.clearfault();
             f.writenext(2);
             EXPECT_EQ(record(f, 1), pattern(900, 4).substr(255, 255));
             putrecord(f, 2, pattern(255, 3));
             f.closeall();
             EXPECT_EQ(w.get("DOC.PNX"), pattern(255, 1) + pattern(255, 2) + pattern(255, 3) +
                                             zeros(3));
         }},
        {"FailedReadAhead",
         [](world& w) {
             // A read ahead that fails once costs the record nothing: its own blocks are
             // read alone, and the next record reads ahead again.
             std::string doc = pattern(2000, 6);
             w.put("DOC.DOC", doc);
             faultydrives d(w.disks());
             d.logging = true;
             recordfiles f(d);
             f.openrecords(1, "A:DOC.DOC", 255);
             d.failat(1, 72, false, diskcall::readblocks);
             EXPECT_EQ(record(f, 1), doc.substr(0, 255));
             for (int n = 2; n <= 8; ++n)
                 EXPECT_EQ(record(f, 1), (doc + zeros(255)).substr(static_cast<std::size_t>(n - 1) * 255, 255)) << n;
             EXPECT_EQ(record(f, 1), zeros(255));
             std::string log = d.logtext();
             EXPECT_NE(log.find("readblocks h0 0+16 -> 72!"), std::string::npos) << log;
             EXPECT_NE(log.find("readblocks h0 0+2 -> 0"), std::string::npos) << log;
             EXPECT_NE(log.find("readblocks h0 2+14 -> 0"), std::string::npos) << log;
             EXPECT_EQ(d.calls(diskcall::readblocks), 3) << log;
         }},
        {"SetRecord",
         [](world& w) {
             recordfiles f(w.disks());
             // The record buffer: zero bytes right after the open, then what setrecord
             // gave, kept by each write.
             f.openrecords(2, "A:SET.PNX", 255);
             f.writenext(2);
             f.setrecord(2, pattern(300, 5));
             f.writenext(2);
             f.writenext(2);
             f.setrecord(2, "ABC");
             f.writenext(2);
             f.setrecord(2, "");
             f.writenext(2);
             f.writenext(2);
             f.closeall();
             EXPECT_EQ(w.get("SET.PNX"), zeros(255) + pattern(300, 5).substr(0, 255) + pattern(300, 5).substr(0, 255) +
                                             "ABC" + std::string(252 + 2 * 255, ' ') + zeros(6));
         }},
        {"LookupIgnoresCase",
         [](world& w) {
             w.put("letter.doc", pattern(300));
             w.put("LETTER.DOC.BAK", "backup");  // found only by its whole name
             recordfiles f(w.disks());
             f.openrecords(1, "A:LETTER.DOC", 255);
             f.openrecords(2, "a:Letter.Doc", 255);  // the same file, not a second one
             EXPECT_EQ(f.identity(1), f.identity(2));
             EXPECT_EQ(record(f, 1), pattern(300).substr(0, 255));
             putrecord(f, 2, "NEW");
             f.closeall();
             EXPECT_EQ(w.get("letter.doc").substr(0, 3), "NEW");
             EXPECT_EQ(failcode([&] { f.openread(1, "A:LETTER.BAK"); }), 53);
             EXPECT_EQ(w.names(), (std::vector<std::string>{"LETTER.DOC.BAK", "letter.doc"}));
         }},
        {"NamesTheFolderHolds",
         [](world& w) {
             // Each file holds its own host name, so what is read tells which one was found.
             const std::string files[] = {
                 "letter.doc", "MiXeD.Doc", "VERYLONGNAME.DOC", "VERYLONG.NAM", "chapter-one.ws",
                 "Letter to Ann.doc", "Notes.2024.ws", "notes.2024.ws", "caf\u00e9 cr\u00e8me.doc",
                 "a+b[1];x=2.ws", "OLD.DIR/NOTES.DOC", "OLD.DIR/Sub Folder/deep.txt",
                 "OLD.DIR/Sub Folder/" + std::string(200, 'z') + ".ws"};
             w.putfolder("OLD.DIR");
             w.putfolder("OLD.DIR/Sub Folder");
             w.putfolder("folder.doc");
             for (const std::string& name : files) w.put(name, name);
             const std::string longest(200, 'Z');
             const std::string longname = "OLD.DIR/Sub Folder/" + std::string(200, 'z') + ".ws";
             struct { std::string typed; const char* found; } lookups[] = {
                 {"A:LETTER.DOC", "letter.doc"},
                 {"A:mixed.doc", "MiXeD.Doc"},
                 {"A:VERYLONGNAME.DOC", "VERYLONGNAME.DOC"},  // no longer cut to VERYLONG.NAM
                 {"A:VERYLONGNAME", nullptr},
                 {"A:VERYLONG.NAM", "VERYLONG.NAM"},
                 {"A:CHAPTER-ONE.WS", "chapter-one.ws"},
                 {"A:LETTER TO ANN.DOC", "Letter to Ann.doc"},
                 {"A:Letter  to Ann.doc", nullptr},
                 {"A:notes.2024.ws", "notes.2024.ws"},  // the name as given wins
                 {"A:NOTES.2024.WS", "Notes.2024.ws"},  // else the first in byte order
                 {"A:NOTES.2024", nullptr},
                 {"A:caf\x82 cr\x8ame.doc", "caf\u00e9 cr\u00e8me.doc"},
                 {"A:CAF\x82 CR\x8aME.DOC", "caf\u00e9 cr\u00e8me.doc"},
                 {"A:CAF\x90 CR\x8aME.DOC", nullptr},  // only a to z tell no case
                 {"A:caf\xc3\xa9 cr\xc3\xa8me.doc", nullptr},  // the bytes of UTF-8 are PC codes
                 {"A:A+B[1];X=2.WS", "a+b[1];x=2.ws"},
                 {"A:\\OLD.DIR\\NOTES.DOC", "OLD.DIR/NOTES.DOC"},
                 {"B:old.dir\\notes.doc", "OLD.DIR/NOTES.DOC"},
                 {"A:\\OLD.DIR\\SUB FOLDER\\DEEP.TXT", "OLD.DIR/Sub Folder/deep.txt"},
                 {"A:\\OLD.DIR\\SUB FOLDER\\" + longest + ".WS", longname.c_str()},
                 {"A:NOTES.DOC", nullptr},           // a folder's file is not at the top
                 {"A:\\OLD.DIR\\LETTER.DOC", nullptr},
                 {"A:\\NOFOLDER\\LETTER.DOC", nullptr},
                 {"A:\\LETTER.DOC\\X", nullptr},     // a file is no folder
                 {"A:OLD.DIR", nullptr},             // a folder is no document
                 {"A:FOLDER.DOC", nullptr},
                 {"E:\\OLD.DIR\\NOTES.DOC", nullptr},
             };
             recordfiles f(w.disks());
             for (const auto& c : lookups) {
                 SCOPED_TRACE(c.typed);
                 int code = failcode([&] { f.openread(1, c.typed); });
                 f.closeall();
                 if (c.found == nullptr) {
                     EXPECT_EQ(code, 53);
                     continue;
                 }
                 ASSERT_EQ(code, 0);
                 f.openrecords(1, c.typed, 255);
                 std::string held = w.get(c.found);
                 EXPECT_EQ(record(f, 1).substr(0, held.size()), held);
                 f.closeall();
             }
             // Copies are created under the names as given, in the folder the name gives.
             const std::string copies[] = {"A:LETTER TO ANN.PNX", "A:CAF\x82 CR\x8aME.PNX",
                                           "A:\\OLD.DIR\\NOTES.PNX", "A:NOTES.PNX",
                                           "b:old.dir\\sub folder\\DEEP.PNX", "A:CHAPTER-ONE.PNX"};
             for (const std::string& copy : copies) {
                 SCOPED_TRACE(copy);
                 f.openrecords(2, copy, 255);
                 putrecord(f, 2, copy);
                 f.closeall();
             }
             EXPECT_EQ(w.get("LETTER TO ANN.PNX").substr(0, 19), "A:LETTER TO ANN.PNX");
             EXPECT_EQ(w.get("CAF\u00e9 CR\u00e8ME.PNX").substr(0, 2), "A:");
             EXPECT_EQ(w.get("OLD.DIR/NOTES.PNX").substr(0, 2), "A:");
             EXPECT_EQ(w.get("OLD.DIR/Sub Folder/DEEP.PNX").substr(0, 2), "b:");
             EXPECT_EQ(w.names("OLD.DIR"), (std::vector<std::string>{"NOTES.DOC", "NOTES.PNX",
                                                                      "Sub Folder"}));
             EXPECT_EQ(failcode([&] { f.openrecords(2, "A:\\NOFOLDER\\X.PNX", 255); }), 67);
             EXPECT_EQ(failcode([&] { f.openrecords(2, "A:\\LETTER.DOC\\X.PNX", 255); }), 67);
             EXPECT_EQ(failcode([&] { f.openrecords(2, "A:" + std::string(252, 'L') + ".PNX", 255); }),
                       67);  // longer than any host name
             EXPECT_EQ(failcode([&] { f.openread(2, "A:" + std::string(300, 'L')); }), 53);
             EXPECT_FALSE(w.has("NOFOLDER"));
         }},
        {"CreatedName",
         [](world& w) {
             recordfiles f(w.disks());
             f.openrecords(1, "A:LETTER", 255);
             f.openrecords(2, "B:Copy.pn", 255);
             f.openrecords(3, "VERYLONGNAME.DOCUMENT", 255);
             f.openrecords(4, "LETTER.", 255);  // an 8.3 name: the period parts nothing
             EXPECT_NE(f.identity(1), f.identity(2));
             EXPECT_EQ(f.identity(1), f.identity(4));
             f.closeall();
             EXPECT_EQ(w.names(),
                       (std::vector<std::string>{"Copy.pn", "LETTER", "VERYLONGNAME.DOCUMENT"}));
         }},
        {"DrivesShareAFolder",
         [](world& w) {
             recordfiles f(w.disks());
             f.openrecords(2, "B:SHARED.PNX", 255);
             putrecord(f, 2, "ONE");
             f.closeall();
             for (const char* name : {"A:SHARED.PNX", "C:SHARED.PNX", "d:SHARED.PNX", "SHARED.PNX"}) {
                 f.openrecords(1, name, 255);
                 EXPECT_EQ(record(f, 1).substr(0, 3), "ONE") << name;
                 f.closeall();
             }
         }},
        {"FolderIsNoDocument",
         [](world& w) {
             w.putfolder("OUT.PNX");
             recordfiles f(w.disks());
             EXPECT_EQ(failcode([&] { f.openread(1, "A:OUT.PNX"); }), 53);
             EXPECT_EQ(failcode([&] { f.openrecords(2, "A:OUT.PNX", 255); }), 67);
             EXPECT_EQ(failcode([&] { f.openrecords(2, "A:out.pnx", 255); }), 67);
             EXPECT_EQ(w.names(), std::vector<std::string>{"OUT.PNX"});
         }},
        {"RandomRecords",
         [](world& w) {
             // Reads, writes and failures in any order agree with the plain layout rules.
             std::mt19937 random(w.host ? 7 : 11);
             for (int round = 0; round < 30; ++round) {
                 SCOPED_TRACE(round);
                 std::size_t oldlength = random() % 1500;
                 int length = 1 + static_cast<int>(random() % 400);
                 bool existing = round % 5 != 4;  // else a new file
                 filemodel model{existing ? pattern(oldlength, round) : std::string()};
                 std::string name = "R" + std::to_string(round) + ".DOC";
                 if (existing) w.put(name, model.bytes);
                 faultydrives d(w.disks());
                 recordfiles f(d);
                 f.openrecords(1, "A:" + name, length);
                 std::uint32_t current = 0;
                 std::string buffer = zeros(static_cast<std::size_t>(length));
                 for (int step = 0; step < 40; ++step) {
                     bool failing = random() % 4 == 0;
                     if (failing) d.failat(d.operations() + 1, random() % 2 ? 72 : 70);
                     if (random() % 2 == 0) {
                         std::string read;
                         int code = failcode([&] { read = f.readnext(1); });
                         if (code == 0) {
                             buffer = model.read(++current, buffer.size());
                             ASSERT_EQ(read, buffer);
                         }
                         EXPECT_TRUE(code == 0 || failing);
                     } else {
                         buffer = pattern(buffer.size(), step + 100 * round);
                         f.setrecord(1, buffer);
                         int code = failcode([&] { f.writenext(1); });
                         if (code == 0) model.write(++current, buffer);
                         EXPECT_TRUE(code == 0 || failing);
                     }
                     d.clearfault();
                 }
                 // A failure moved nothing on: the next record is the one after those done,
                 // and the record buffer is the one last read or set, as a write without
                 // setrecord shows.
                 f.writenext(1);
                 model.write(++current, buffer);
                 ASSERT_EQ(std::string(f.readnext(1)), model.read(current + 1, buffer.size()));
                 f.closeall();
                 ASSERT_EQ(w.get(name), model.bytes);
             }
         }},
    };
    return cases;
}

class Contract : public testing::TestWithParam<std::tuple<std::size_t, bool>> {};

TEST_P(Contract, Holds) {
    auto [index, host] = GetParam();
    world w(host);
    contractcases()[index].run(w);
}

INSTANTIATE_TEST_SUITE_P(
    RecordFiles, Contract,
    testing::Combine(testing::Range<std::size_t>(0, contractcases().size()), testing::Bool()),
    [](const testing::TestParamInfo<Contract::ParamType>& p) {
        return std::string(contractcases()[std::get<0>(p.param)].name) +
               (std::get<1>(p.param) ? "OnHost" : "OnSim");
    });

// The documented limit itself: record 32,897 starts at byte 8,388,480, the last below
// 8,388,608. On the simulated drives only, where the 8 MB copy costs no disk.
TEST(RecordLimit, DefaultEndsAtRecord32897) {
    world w(false);
    recordfiles f(w.disks());
    f.openrecords(2, "A:BIG.PNX", 255);
    for (int n = 1; n <= 32896; ++n) f.readnext(2);
    putrecord(f, 2, "LAST");
    EXPECT_EQ(failcode([&] { f.writenext(2); }), 5);
    EXPECT_EQ(failcode([&] { f.readnext(2); }), 5);
    f.closeall();
    EXPECT_EQ(w.get("BIG.PNX").substr(8388480), "LAST" + std::string(251, ' ') + zeros(1));
}

// ---- what one record costs ----

class DiskCalls : public testing::TestWithParam<bool> {};

TEST_P(DiskCalls, OneCallPerRecord) {
    world w(GetParam());
    w.put("DOC.DOC", pattern(255 * 10 + 100));
    faultydrives d(w.disks());
    d.logging = true;
    recordfiles f(d);
    f.openrecords(1, "A:DOC.DOC", 255);
    f.openrecords(2, "A:DOC.PNX", 255);
    for (int n = 1; n <= 13; ++n) {
        int before = d.operations();
        std::string r = record(f, 1);
        // The first read takes the whole document of 21 blocks ahead; records 12 and 13
        // lie wholly past its end.
        EXPECT_EQ(d.operations() - before, n == 1 ? 1 : 0) << n;
        before = d.operations();
        putrecord(f, 2, r);
        EXPECT_EQ(d.operations() - before, 1) << n;
        EXPECT_EQ(d.log.back().call, diskcall::writeblocks);
    }
    f.closeall();
    EXPECT_EQ(w.get("DOC.PNX"), pattern(2650) + zeros(13 * 255 - 2650) + zeros(13));
    // Record 2 covers bytes 255 to 509: blocks 1 to 3, written at once.
    std::string log = d.logtext();
    EXPECT_NE(log.find("readblocks h0 0+21 -> 0"), std::string::npos) << log;
    EXPECT_NE(log.find("writeblocks h1 1+3 -> 0"), std::string::npos) << log;
}

TEST_P(DiskCalls, ReadAheadOverALargeDocument) {
    world w(GetParam());
    std::string doc = pattern(3 * readaheadblocks * doc::blocksize + 1000, 2);
    w.put("BIG.DOC", doc);
    faultydrives d(w.disks());
    recordfiles f(d);
    f.openrecords(1, "A:BIG.DOC", 255);
    std::size_t records = (doc.size() + 254) / 255;
    for (std::size_t n = 1; n <= records; ++n)
        ASSERT_EQ(record(f, 1), (doc + zeros(255)).substr((n - 1) * 255, 255)) << n;
    f.closeall();
    // A record that crosses the end of what was read ahead reads ahead from its first
    // block not yet read on: four reads, each block read once or, at a crossing, twice.
    EXPECT_EQ(d.calls(diskcall::readblocks), 4);
}

// A record served from the blocks read ahead is the record buffer's as much as one read
// alone: what writenext writes without setrecord, and what the next read of a block it
// shares with the record after it finds.
TEST_P(DiskCalls, RecordReadAheadIsTheBuffersOwn) {
    world w(GetParam());
    std::string doc = pattern(255 * 300 + 77, 4);
    w.put("DOC.DOC", doc);
    recordfiles f(w.disks());
    f.openrecords(1, "A:DOC.DOC", 255);
    for (std::size_t n = 1; n <= 3; ++n) ASSERT_EQ(record(f, 1), doc.substr((n - 1) * 255, 255)) << n;
    f.writenext(1);  // record 3 again, as record 4
    EXPECT_EQ(record(f, 1), doc.substr(4 * 255, 255));  // its first block the one just written
    for (std::size_t n = 6; n <= 301; ++n) ASSERT_EQ(record(f, 1), (doc + zeros(255)).substr((n - 1) * 255, 255)) << n;
    f.closeall();
    std::string want = doc;
    want.replace(3 * 255, 255, doc.substr(2 * 255, 255));
    EXPECT_EQ(w.get("DOC.DOC"), want);
}

TEST_P(DiskCalls, ASecondNumberOnTheFileEndsTheWindow) {
    // What one number read ahead is not read from once another number holds the file too:
    // the next record is asked of the drive.
    world w(GetParam());
    std::string doc = pattern(255 * 10 + 100);
    w.put("DOC.DOC", doc);
    faultydrives d(w.disks());
    recordfiles f(d);
    f.openrecords(1, "A:DOC.DOC", 255);
    EXPECT_EQ(record(f, 1), doc.substr(0, 255));
    int reads = d.calls(diskcall::readblocks);
    EXPECT_EQ(record(f, 1), doc.substr(255, 255));
    EXPECT_EQ(d.calls(diskcall::readblocks), reads);  // from the window
    f.openrecords(2, "A:DOC.DOC", 255);
    EXPECT_EQ(record(f, 1), doc.substr(510, 255));
    EXPECT_EQ(d.calls(diskcall::readblocks), reads + 1);
    f.closeall();
}

TEST_P(DiskCalls, SharedFileReadsNothingAhead) {
    // A file under two numbers: what one writes the other must read, so neither reads
    // ahead; each record takes one call, and the block kept from the last read is not
    // asked for again.
    world w(GetParam());
    w.put("DOC.DOC", pattern(255 * 10 + 100));
    faultydrives d(w.disks());
    d.logging = true;
    recordfiles f(d);
    f.openrecords(1, "A:DOC.DOC", 255);
    f.openrecords(2, "A:DOC.DOC", 255);
    std::string doc = pattern(255 * 10 + 100) + zeros(255);
    for (int n = 1; n <= 11; ++n) {
        int before = d.operations();
        std::string r = record(f, 1);
        EXPECT_EQ(d.operations() - before, 1) << n;
        EXPECT_EQ(r, doc.substr(static_cast<std::size_t>(n - 1) * 255, 255));
    }
    putrecord(f, 2, "CHANGED");
    f.closeall();
    f.openrecords(1, "A:DOC.DOC", 255);
    f.openrecords(2, "A:doc.doc", 255);
    EXPECT_EQ(record(f, 2).substr(0, 7), "CHANGED");
    EXPECT_EQ(record(f, 2), doc.substr(255, 255));  // number 2 keeps block 3
    putrecord(f, 1, "FIRST");
    putrecord(f, 1, "SECOND");  // over blocks 1 to 3
    putrecord(f, 2, "THIRD");   // its first block, 3, as number 1 left it
    EXPECT_EQ(record(f, 1), "THIRD" + std::string(250, ' '));
    f.closeall();
    EXPECT_EQ(w.get("DOC.DOC").substr(0, 765), "FIRST" + std::string(250, ' ') + "SECOND" +
                                                 std::string(249, ' ') + "THIRD" +
                                                 std::string(250, ' '));
    EXPECT_EQ(w.get("DOC.DOC").substr(765), doc.substr(765, 2650 - 765));
    std::string log = d.logtext();
    // Reading record 2 asks only for blocks 2 and 3, block 1 being the one kept from record 1.
    EXPECT_NE(log.find("readblocks h0 2+2 -> 0"), std::string::npos) << log;
}

TEST_P(DiskCalls, OverAnExistingFile) {
    // Each partly covered block that holds bytes of the file is read first; the block
    // written last is never read back. One read at most, then one write.
    world w(GetParam());
    std::string old = pattern(3000, 3);
    w.put("OLD.DOC", old);
    faultydrives d(w.disks());
    recordfiles f(d);
    f.openrecords(1, "A:OLD.DOC", 255);
    for (int n = 1; n <= 14; ++n) {
        int reads = d.calls(diskcall::readblocks);
        int writes = d.calls(diskcall::writeblocks);
        putrecord(f, 1, pattern(255, n));
        EXPECT_LE(d.calls(diskcall::readblocks) - reads, 1) << n;
        EXPECT_EQ(d.calls(diskcall::writeblocks) - writes, 1) << n;
    }
    f.closeall();
    std::string expect;
    for (int n = 1; n <= 14; ++n) expect += pattern(255, n);
    EXPECT_EQ(w.get("OLD.DOC"), expect + zeros(14));  // past the old end, grown by blocks
}

TEST_P(DiskCalls, EndedCopyOverAnOlderFileIsAFreshOne) {
    // Whatever an older file held, a copy written over it and ended is the file a fresh
    // copy of the same records is: zero bytes after the last record, nothing after its block.
    // The last block is written again only where the older file left bytes in it.
    struct older {
        std::string bytes;
        int records;
        int extrawrites;  // beyond one per record
    };
    const older cases[] = {
        {std::string(5000, 'Q'), 2, 1},     // the issue's case: 51 51 at the end
        {std::string(5000, 'Q'), 1, 1},
        {std::string(510, 'Q'), 2, 0},      // just as long as the records
        {std::string(520, 'Q'), 2, 1},      // ends inside the last block
        {std::string(512, 'Q') + zeros(128), 2, 1},
        {std::string(500, 'Q') + zeros(12) + std::string(300, 'Q'), 2, 0},  // zero there already
        {std::string(100, 'Q'), 2, 0},      // shorter: the tail lies past its end
        {std::string(255 * 128 + 900, 'Q'), 128, 0},  // records fill their last block
        {"", 3, 0},                         // empty
    };
    int round = 0;
    for (const older& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes, " + std::to_string(c.records) + " records");
        world w(GetParam());
        std::string name = "OLD" + std::to_string(round++) + ".PNX";
        w.put(name, c.bytes);
        faultydrives d(w.disks());
        recordfiles f(d);
        f.openrecords(2, "A:" + name, 255);
        f.openrecords(3, "A:FRESH.PNX", 255);
        for (int n = 1; n <= c.records; ++n) {
            putrecord(f, 2, pattern(200, n));
            putrecord(f, 3, pattern(200, n));
        }
        int writes = d.calls(diskcall::writeblocks);
        f.shortentowritten(2);
        EXPECT_EQ(d.calls(diskcall::writeblocks) - writes, c.extrawrites);
        writes = d.calls(diskcall::writeblocks);
        f.shortentowritten(3);
        EXPECT_EQ(d.calls(diskcall::writeblocks), writes);  // a fresh file costs nothing more
        f.closeall();
        EXPECT_EQ(w.get(name), w.get("FRESH.PNX"));
    }
}

INSTANTIATE_TEST_SUITE_P(Both, DiskCalls, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? std::string("OnHost") : std::string("OnSim");
                         });

// ---- the host directory's own rules ----

class HostFolder : public testing::Test {
protected:
    world w{true};
    posixdrives& disks() { return *w.real; }
};

dosname named(const std::string& base, const std::string& ext, char drive = 'A') {
    dosname n;
    n.drive = drive;
    std::memcpy(n.base, base.data(), std::min<std::size_t>(8, base.size()));
    std::memcpy(n.ext, ext.data(), std::min<std::size_t>(3, ext.size()));
    return n;
}

TEST_F(HostFolder, FifoAndDeviceNeverBlock) {
    ASSERT_EQ(::mkfifo((w.dir / "PIPE.DOC").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("/dev/zero", (w.dir / "ZERO.DOC").c_str()), 0);
    recordfiles f(disks());
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(failcode([&] { f.openread(1, "A:PIPE.DOC"); }), 53);
    EXPECT_EQ(failcode([&] { f.openrecords(1, "A:PIPE.DOC", 255); }), 67);
    EXPECT_EQ(failcode([&] { f.openread(1, "A:ZERO.DOC"); }), 53);
    EXPECT_EQ(failcode([&] { f.openrecords(1, "A:ZERO.DOC", 255); }), 67);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(HostFolder, SymlinkToTheDocumentIsTheSameFile) {
    w.put("DOC.DOC", pattern(300));
    ASSERT_EQ(::symlink("DOC.DOC", (w.dir / "LINK.PNX").c_str()), 0);
    recordfiles f(disks());
    f.openrecordsread(1, "A:DOC.DOC", 255);
    f.openrecordsread(2, "A:LINK.PNX", 255);
    EXPECT_EQ(f.identity(1), f.identity(2));
    // Nothing is written through a link: it is no file to make.
    EXPECT_EQ(failcode([&] { f.openrecords(3, "A:LINK.PNX", 255); }), 67);
    f.closeall();
    // A link that leads nowhere is no document, and is not replaced by a new file.
    ASSERT_EQ(::symlink("NOWHERE", (w.dir / "DANGLING.PNX").c_str()), 0);
    EXPECT_EQ(failcode([&] { f.openread(1, "A:DANGLING.PNX"); }), 53);
    EXPECT_EQ(failcode([&] { f.openrecords(2, "A:DANGLING.PNX", 255); }), 67);
    EXPECT_FALSE(fs::exists(w.dir / "NOWHERE"));
}

TEST_F(HostFolder, NoNameReachesOutside) {
    // Whatever a split name holds, the drives only ever match entries of their directory
    // and create plain entries in it.
    fs::create_directory(w.dir / "SUB");
    w.put("SUB/X.DOC", "inside a subdirectory");
    posixdrives inner((w.dir / "SUB").string());
    int h = -1;
    for (const dosname& n : {named("../X", "DOC"), named("SUB/X", "DOC"), named("/tmp/X", ""),
                             named("X\\Y", "DOC"), named("X", "D/C"), named("", "DOC"),
                             named("X:Y", "")}) {
        SCOPED_TRACE(std::string(n.base, 8) + "." + std::string(n.ext, 3));
        EXPECT_EQ(disks().openexisting(n, false, h), 53);
        EXPECT_EQ(disks().create(n, h), 67);
        EXPECT_EQ(inner.create(n, h), 67);
    }
    EXPECT_EQ(w.names(), std::vector<std::string>{"SUB"});
    EXPECT_EQ(fs::directory_iterator(w.dir / "SUB")->path().filename(), "X.DOC");
    recordfiles f(disks());
    EXPECT_EQ(failcode([&] { f.openrecords(1, "A:SUB/X.DOC", 255); }), 52);
    EXPECT_EQ(failcode([&] { f.openrecords(1, "A:..\\X", 255); }), 52);
}

TEST_F(HostFolder, NewFileModeFollowsUmask) {
    mode_t old = ::umask(027);
    int h = -1;
    EXPECT_EQ(disks().create(named("NEW", "PNX"), h), 0);
    ::umask(old);
    EXPECT_EQ(disks().close(h), 0);
    struct stat st {};
    ASSERT_EQ(::stat((w.dir / "NEW.PNX").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A name that is there already, under another case, is not created a second time.
    EXPECT_EQ(disks().create(named("new", "pnx"), h), 67);
}

TEST_F(HostFolder, NewFileGrantsNoMoreThanTheFileOpenForReading) {
    w.put("DOC.DOC", "x");
    ASSERT_EQ(::chmod((w.dir / "DOC.DOC").c_str(), 0640), 0);
    mode_t old = ::umask(022);
    recordfiles f(disks());
    f.openrecordsread(1, "A:DOC.DOC", 255);
    f.openrecords(2, "A:DOC.PNX", 255);   // while the document is open: its mode
    f.openrecords(3, "A:OTHER.PNX", 255);  // still the document's: a copy made is no document
    f.closeall();
    f.openrecords(2, "A:LATER.PNX", 255);  // once it is closed: 0666 less the umask
    f.closeall();
    ::umask(old);
    struct stat st {};
    for (auto [name, mode] : {std::pair{"DOC.PNX", 0640u}, {"OTHER.PNX", 0640u}, {"LATER.PNX", 0644u}}) {
        ASSERT_EQ(::stat((w.dir / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode) << name;
    }
}

TEST_F(HostFolder, DrivesBeyondDNameNothing) {
    w.put("X.DOC", "x");
    int h = -1;
    EXPECT_EQ(disks().openexisting(named("X", "DOC", 'E'), false, h), 53);
    EXPECT_EQ(disks().openexisting(named("X", "DOC", 'Z'), false, h), 53);
    EXPECT_EQ(disks().create(named("Y", "DOC", 'E'), h), 67);
    EXPECT_EQ(disks().openexisting(named("X", "DOC", 0), false, h), 0);
    EXPECT_EQ(disks().close(h), 0);
    posixdrives missing((w.dir / "MISSING").string());
    EXPECT_EQ(missing.openexisting(named("X", "DOC"), false, h), 53);
    EXPECT_EQ(missing.create(named("X", "DOC"), h), 67);
}

}  // namespace
