// The Windows drives on a folder of their own under the temporary folder, run under wine:
// the drives contract as the system's file system keeps it (it folds case itself), the
// names that may not reach outside a drive or name a device, links and junctions, the
// copy's lock, the system's own drive letters at their current folders, and the one table
// of the system's errors.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/failurecodes.h"
#include "platform/windows/drives.h"
#include "platform/windows/errors.h"
#include "platform/windows/widetext.h"

namespace {

// A fresh folder of the test's own, removed with everything in it at the end.
class folder {
public:
    folder() {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH, temp);
        for (unsigned n = GetTickCount();; ++n) {
            path = std::wstring(temp) + L"parnodrives" + std::to_wstring(GetCurrentProcessId()) +
                   L"-" + std::to_wstring(n);
            if (CreateDirectoryW(path.c_str(), nullptr)) break;
        }
    }
    ~folder() { removeall(path); }
    folder(const folder&) = delete;
    folder& operator=(const folder&) = delete;

    std::wstring at(const std::string& name) const { return path + L"\\" + widen(name); }
    void put(const std::string& name, const std::string& bytes) const {
        HANDLE h = CreateFileW(at(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
        DWORD n = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
    }
    void putfolder(const std::string& name) const { CreateDirectoryW(at(name).c_str(), nullptr); }
    bool has(const std::string& name) const {
        return GetFileAttributesW(at(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::string get(const std::string& name) const {
        HANDLE h = CreateFileW(at(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "<none>";
        std::string s(1 << 16, '\0');
        DWORD n = 0;
        ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
        CloseHandle(h);
        s.resize(n);
        return s;
    }
    std::vector<std::string> names(const std::string& sub = "") const {
        std::vector<std::string> r;
        WIN32_FIND_DATAW d;
        std::wstring pattern = (sub.empty() ? path : at(sub)) + L"\\*";
        HANDLE f = FindFirstFileW(pattern.c_str(), &d);
        if (f == INVALID_HANDLE_VALUE) return r;
        do {
            std::wstring n = d.cFileName;
            if (n != L"." && n != L"..") r.push_back(narrow(n));
        } while (FindNextFileW(f, &d));
        FindClose(f);
        std::sort(r.begin(), r.end());
        return r;
    }
    std::string utf8() const { return narrow(path); }

    std::wstring path;

private:
    static void removeall(const std::wstring& p) {
        WIN32_FIND_DATAW d;
        HANDLE f = FindFirstFileW((p + L"\\*").c_str(), &d);
        if (f != INVALID_HANDLE_VALUE) {
            do {
                std::wstring n = d.cFileName;
                if (n == L"." || n == L"..") continue;
                std::wstring full = p + L"\\" + n;
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                bool dir = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                bool link = (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
                if (dir && !link) removeall(full);
                else if (dir) RemoveDirectoryW(full.c_str());
                else DeleteFileW(full.c_str());
            } while (FindNextFileW(f, &d));
            FindClose(f);
        }
        RemoveDirectoryW(p.c_str());
    }
};

// "A:\\OLD.DIR\\NOTES.DOC" as the record layer splits it: drive, folders, an 8.3 name or a
// long one.
dosname split(const std::string& typed) {
    dosname n;
    std::string rest = typed;
    if (rest.size() >= 2 && rest[1] == ':') {
        n.drive = rest[0];
        rest = rest.substr(2);
    }
    if (!rest.empty() && rest[0] == '\\') rest = rest.substr(1);
    for (std::size_t at; (at = rest.find('\\')) != std::string::npos; rest = rest.substr(at + 1))
        n.folders.push_back(rest.substr(0, at));
    std::size_t dot = rest.find('.');
    std::string base = rest.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : rest.substr(dot + 1);
    if (base.size() <= 8 && ext.size() <= 3 && ext.find('.') == std::string::npos && !base.empty()) {
        std::memcpy(n.base, base.data(), base.size());
        std::memcpy(n.ext, ext.data(), ext.size());
    } else {
        n.longname = rest;
    }
    return n;
}

// Drive A on the folder, as --drive A=FOLDER gives it.
struct onfolder {
    onfolder() { EXPECT_EQ(disks.givefolder('A', dir.utf8()), 0); }
    int open(const std::string& name, bool forwriting = false) {
        int h = -1;
        int code = disks.openexisting(split(name), forwriting, h);
        if (code == 0) handles.push_back(h);
        return code == 0 ? 1000 + h : code;
    }
    int create(const std::string& name) {
        int h = -1;
        int code = disks.create(split(name), h);
        if (code == 0) handles.push_back(h);
        return code == 0 ? 1000 + h : code;
    }
    std::string read(int handle, std::uint32_t first, int count) {
        std::string b(static_cast<std::size_t>(count) * 128, 'x');
        EXPECT_EQ(disks.readblocks(handle - 1000, first, count, reinterpret_cast<std::uint8_t*>(b.data())), 0);
        return b;
    }
    int write(int handle, std::uint32_t first, const std::string& blocks) {
        return disks.writeblocks(handle - 1000, first, static_cast<int>(blocks.size() / 128),
                                 reinterpret_cast<const std::uint8_t*>(blocks.data()));
    }
    void closeall() {
        for (int h : handles) disks.close(h);
        handles.clear();
    }
    ~onfolder() { closeall(); }
    folder dir;
    windowsdrives disks;
    std::vector<int> handles;
};

bool opened(int r) { return r >= 1000; }

std::string block(char c, int n = 1) { return std::string(static_cast<std::size_t>(n) * 128, c); }

TEST(WindowsDrives, ReadsWritesAndGrowsInBlocks) {
    onfolder w;
    w.dir.put("LETTER.DOC", std::string(300, 'L'));
    int doc = w.open("A:LETTER.DOC");
    ASSERT_TRUE(opened(doc));
    std::uint64_t length = 0;
    EXPECT_EQ(w.disks.length(doc - 1000, length), 0);
    EXPECT_EQ(length, 300u);
    // Past the end of the file: zero bytes.
    EXPECT_EQ(w.read(doc, 2, 2), std::string(44, 'L') + std::string(212, '\0'));
    int copy = w.create("A:LETTER.PNX");
    ASSERT_TRUE(opened(copy));
    EXPECT_EQ(w.write(copy, 0, block('1') + block('2')), 0);
    EXPECT_EQ(w.write(copy, 3, block('4')), 0);  // a gap reads as zero bytes
    EXPECT_EQ(w.disks.shorten(copy - 1000, 384), 0);
    EXPECT_NE(w.disks.identity(doc - 1000), w.disks.identity(copy - 1000));
    w.closeall();
    EXPECT_EQ(w.dir.get("LETTER.PNX"), block('1') + block('2') + block('\0'));
    EXPECT_EQ(w.dir.get("LETTER.DOC"), std::string(300, 'L'));  // reading never writes
}

// The file system finds names as it finds them: in any case. A copy is made under the name
// as given, and never where an entry of any kind and any case stands.
TEST(WindowsDrives, NamesAsTheFileSystemFindsThem) {
    onfolder w;
    w.dir.put("letter.doc", "lower");
    w.dir.putfolder("OLD.DIR");
    w.dir.putfolder("OLD.DIR\\Sub Folder");
    w.dir.put("OLD.DIR\\Sub Folder\\deep.txt", "deep");
    w.dir.put("Letter to Ann.doc", "ann");
    w.dir.put("caf\u00e9.doc", "cafe");
    w.dir.putfolder("OUT.PNX");
    struct { const char* typed; int want; } cases[] = {
        {"A:LETTER.DOC", 1}, {"a:Letter.Doc", 1}, {"A:\\OLD.DIR\\SUB FOLDER\\DEEP.TXT", 1},
        {"A:old.dir\\sub folder\\deep.txt", 1}, {"A:LETTER TO ANN.DOC", 1},
        {"A:CAF\x82.DOC", 1},
        {"A:NOFILE.DOC", 53}, {"A:OLD.DIR", 53}, {"A:OUT.PNX", 53}, {"A:\\NOFOLDER\\X.DOC", 53},
        {"A:\\LETTER.DOC\\X", 53},
        // Nothing reaches outside the drive, a stream or a device.
        {"A:..\\LETTER.DOC", 53}, {"A:\\OLD.DIR\\..\\LETTER.DOC", 53}, {"A:.\\LETTER.DOC", 53},
        {"A:LETTER.DOC:STREAM", 53}, {"A:CON", 53}, {"A:NUL.DOC", 53}, {"A:\\OLD.DIR\\COM1", 53},
        {"A:LETTER.DOC.", 53}, {"A:LETTER?.DOC", 53}, {"A:LETTER*", 53},
        {"E:LETTER.DOC", 53},  // a letter given no folder, and no drive of the system here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        int r = w.open(c.typed);
        if (c.want == 1) EXPECT_TRUE(opened(r)) << r;
        else EXPECT_EQ(r, c.want);
        w.closeall();
    }
    EXPECT_EQ(w.create("A:LETTER.DOC"), 67);   // letter.doc is in the way
    EXPECT_EQ(w.create("A:out.pnx"), 67);      // a folder is in the way
    EXPECT_EQ(w.create("A:\\NOFOLDER\\X.PNX"), 67);
    EXPECT_EQ(w.create("A:CON.PNX"), 67);
    EXPECT_EQ(w.create("A:AUX"), 67);
    EXPECT_EQ(w.create("A:X.PNX:STREAM"), 67);
    EXPECT_EQ(w.create("A:..\\ESCAPED.PNX"), 67);
    EXPECT_TRUE(opened(w.create("A:\\OLD.DIR\\Sub Folder\\Copy.pn")));
    EXPECT_TRUE(opened(w.create("A:CAF\x82.PNX")));
    w.closeall();
    EXPECT_EQ(w.dir.names(), (std::vector<std::string>{"CAF\u00e9.PNX", "Letter to Ann.doc", "OLD.DIR",
                                                      "OUT.PNX", "caf\u00e9.doc", "letter.doc"}));
    EXPECT_EQ(w.dir.names("OLD.DIR\\Sub Folder"), (std::vector<std::string>{"Copy.pn", "deep.txt"}));
    // One file under two names in two cases is one file.
    int a = w.open("A:LETTER.DOC");
    int b = w.open("a:letter.doc", true);
    ASSERT_TRUE(opened(a) && opened(b));
    EXPECT_EQ(w.disks.identity(a - 1000), w.disks.identity(b - 1000));
}

// A link made here, or false when the system makes none that it tells from a file or a
// folder (wine makes none, and shows a POSIX link to a file as the file itself).
bool makelink(const std::wstring& at, const std::wstring& to, bool isfolder) {
    if (!CreateSymbolicLinkW(at.c_str(), to.c_str(), isfolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0))
        return false;
    DWORD a = GetFileAttributesW(at.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A folder reached through a link or a junction is never entered (the interactive runs
// under wine show it too, with a POSIX link); a file to be written is never reached
// through a link; a document read through one is the file itself.
TEST(WindowsDrives, LinksRefused) {
    onfolder w;
    folder outside;
    outside.put("SECRET.DOC", "outside");
    w.dir.put("REAL.DOC", "real");
    if (!makelink(w.dir.at("LINKDIR"), outside.path, true) ||
        !makelink(w.dir.at("LINK.DOC"), w.dir.at("REAL.DOC"), false))
        GTEST_SKIP() << "this system makes no symbolic links that it tells apart here";
    EXPECT_EQ(w.open("A:\\LINKDIR\\SECRET.DOC"), 53);
    EXPECT_EQ(w.create("A:\\LINKDIR\\NEW.PNX"), 67);
    EXPECT_FALSE(outside.has("NEW.PNX"));
    EXPECT_EQ(w.open("A:LINK.DOC", true), 67);
    int real = w.open("A:REAL.DOC");
    int link = w.open("A:LINK.DOC");
    ASSERT_TRUE(opened(real) && opened(link));
    EXPECT_EQ(w.disks.identity(real - 1000), w.disks.identity(link - 1000));
    EXPECT_EQ(w.read(link, 0, 1).substr(0, 4), "real");
}

// The copy's lock keeps a second run from the copy and no program from reading it; the name
// stands for the file until another is put in its place.
TEST(WindowsDrives, LockAndName) {
    onfolder w;
    int copy = w.create("A:COPY.PNX");
    ASSERT_TRUE(opened(copy));
    EXPECT_TRUE(w.disks.holdalone(copy - 1000));
    EXPECT_EQ(w.write(copy, 0, block('C')), 0);  // the holder writes on
    windowsdrives other;
    ASSERT_EQ(other.givefolder('A', w.dir.utf8()), 0);
    int h = -1;
    ASSERT_EQ(other.openexisting(split("A:COPY.PNX"), true, h), 0);
    EXPECT_FALSE(other.holdalone(h));
    std::string b(128, 'x');
    EXPECT_EQ(other.readblocks(h, 0, 1, reinterpret_cast<std::uint8_t*>(b.data())), 0);
    EXPECT_EQ(b, block('C'));
    other.close(h);

    EXPECT_TRUE(w.disks.stillnamed(copy - 1000));
    ASSERT_TRUE(MoveFileExW(w.dir.at("COPY.PNX").c_str(), w.dir.at("AWAY.PNX").c_str(), 0));
    EXPECT_FALSE(w.disks.stillnamed(copy - 1000));
    w.dir.put("COPY.PNX", "another");
    EXPECT_FALSE(w.disks.stillnamed(copy - 1000));
    w.closeall();
    EXPECT_TRUE(w.dir.has("AWAY.PNX"));
}

// A read-only file still opens for writing; its writes then fail with 70 until it may be
// written again.
TEST(WindowsDrives, WriteProtectedFile) {
    onfolder w;
    w.dir.put("PROT.DOC", block('P', 2));
    ASSERT_TRUE(SetFileAttributesW(w.dir.at("PROT.DOC").c_str(), FILE_ATTRIBUTE_READONLY));
    int h = w.open("A:PROT.DOC", true);
    ASSERT_TRUE(opened(h)) << h;
    if (w.write(h, 0, block('X')) == 0) GTEST_SKIP() << "the read-only attribute does not hold here";
    EXPECT_EQ(w.write(h, 0, block('X')), 70);
    EXPECT_EQ(w.disks.shorten(h - 1000, 128), 70);
    EXPECT_EQ(w.read(h, 1, 1), block('P'));
    w.closeall();
    EXPECT_EQ(w.dir.get("PROT.DOC"), block('P', 2));
}

// Without --drive the letters are the system's drives, each at its current folder, and the
// current drive is the current folder.
TEST(WindowsDrives, SystemDrivesAtTheirCurrentFolders) {
    folder dir;
    dir.put("HERE.DOC", "here");
    wchar_t saved[MAX_PATH + 1];
    GetCurrentDirectoryW(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.path.c_str()));
    char letter = static_cast<char>(dir.path[0]);
    windowsdrives disks;
    int h = -1;
    EXPECT_EQ(disks.openexisting(split(std::string(1, letter) + ":HERE.DOC"), false, h), 0);
    disks.close(h);
    EXPECT_EQ(disks.openexisting(split(std::string(1, static_cast<char>(letter + 32)) + ":here.doc"),
                                 false, h), 0);
    disks.close(h);
    EXPECT_EQ(disks.openexisting(split("HERE.DOC"), false, h), 0);  // the current drive
    disks.close(h);
    // A letter that names no drive of the system.
    DWORD present = GetLogicalDrives();
    char none = 0;
    for (char d = 'Z'; d >= 'A' && none == 0; --d)
        if ((present & (1u << (d - 'A'))) == 0) none = d;
    ASSERT_NE(none, 0);
    EXPECT_EQ(disks.openexisting(split(std::string(1, none) + ":HERE.DOC"), false, h), 53);
    EXPECT_EQ(disks.create(split(std::string(1, none) + ":HERE.PNX"), h), 67);
    SetCurrentDirectoryW(saved);
    EXPECT_EQ(disks.givefolder('B', dir.utf8() + "\\HERE.DOC"), 53);  // no folder
    EXPECT_EQ(disks.givefolder('B', dir.utf8() + "\\NONE"), 53);
}

// The one table of the system's errors: every failure code of the drives contract.
TEST(WindowsErrors, Table) {
    struct { DWORD error; int code; int createcode; } cases[] = {
        {ERROR_FILE_NOT_FOUND, 53, 67}, {ERROR_PATH_NOT_FOUND, 53, 67},
        {ERROR_INVALID_DRIVE, 53, 67},  {ERROR_ACCESS_DENIED, 70, 70},
        {ERROR_WRITE_PROTECT, 70, 70},  {ERROR_NOT_READY, 71, 71},
        {ERROR_NO_MEDIA_IN_DRIVE, 71, 71}, {ERROR_DISK_FULL, 61, 67},
        {ERROR_HANDLE_DISK_FULL, 61, 67}, {ERROR_FILE_EXISTS, 67, 67},
        {ERROR_TOO_MANY_OPEN_FILES, 67, 67}, {ERROR_SHARING_VIOLATION, 67, 67},
        {ERROR_CRC, 72, 72},            {ERROR_SECTOR_NOT_FOUND, 72, 72},
        {ERROR_IO_DEVICE, 57, 57},      {ERROR_NOT_ENOUGH_MEMORY, 7, 7},
        {ERROR_INVALID_FUNCTION, 72, 72},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowserror(c.error), c.code) << c.error;
        EXPECT_EQ(windowscreateerror(c.error), c.createcode) << c.error;
    }
}

}  // namespace
