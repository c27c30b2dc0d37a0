#include "platform/windows/drives.h"

#include <windows.h>

#include <cstring>
#include <new>

#include "base/failurecodes.h"
#include "base/text.h"
#include "platform/hostnames.h"
#include "platform/windows/errors.h"
#include "platform/windows/widetext.h"

namespace {

// Other programs may read, write, rename and remove the files while they are open, as on
// the POSIX side.
constexpr DWORD shareall = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The whole form of a path as the system resolves it: a drive's current folder for "C:", the
// current folder for "." or a relative path.
bool fullpath(const std::wstring& path, std::wstring& out) {
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return false;
    std::wstring w(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, w.data(), nullptr);
    if (n == 0 || n >= w.size()) return false;
    w.resize(n);
    out = w;
    return true;
}

// The \\?\ form of a whole path, in which the system takes every part as it is written.
std::wstring longform(std::wstring whole) {
    while (whole.size() > 3 && whole.back() == L'\\') whole.pop_back();
    if (whole.rfind(L"\\\\?\\", 0) == 0) return whole;
    if (whole.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + whole.substr(2);
    return L"\\\\?\\" + whole;
}

void appendpart(std::wstring& path, const std::string& part) {
    if (path.back() != L'\\') path += L'\\';
    path += widen(part);
}

}  // namespace

bool windowsdevice(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    base.erase(base.find_last_not_of(' ') + 1);
    for (char& c : base) c = upcase(c);
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* d : devices)
        if (base == d) return true;
    return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

namespace {

BY_HANDLE_FILE_INFORMATION infoof(HANDLE h, bool& ok) {
    BY_HANDLE_FILE_INFORMATION info{};
    ok = GetFileInformationByHandle(h, &info) != 0;
    return info;
}

fileidentity identityof(const BY_HANDLE_FILE_INFORMATION& info) {
    fileidentity id;
    id.device = info.dwVolumeSerialNumber;
    id.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id;
}

// Whether the handle is a file on a disk, not a folder, a device or a pipe.
bool diskfile(HANDLE h) {
    if (GetFileType(h) != FILE_TYPE_DISK) return false;
    bool ok = false;
    BY_HANDLE_FILE_INFORMATION info = infoof(h, ok);
    return ok && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool islink(HANDLE h) {
    bool ok = false;
    BY_HANDLE_FILE_INFORMATION info = infoof(h, ok);
    return ok && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

// Moves want bytes from the block first on through one call after another (ReadFile or
// WriteFile at the OVERLAPPED position), each given what is left; done counts the bytes
// moved. Stops early where a call moves nothing (the end of the file, or a full disk);
// the system's error of a call that failed, else ERROR_SUCCESS.
template <typename Move>
DWORD moveblocks(std::uint32_t first, std::size_t want, std::size_t& done, Move move) {
    std::uint64_t offset = static_cast<std::uint64_t>(first) * doc::blocksize;
    while (done < want) {
        OVERLAPPED o = at(offset + done);
        DWORD moved = 0;
        if (!move(done, static_cast<DWORD>(want - done), moved, o)) return GetLastError();
        if (moved == 0) break;
        done += moved;
    }
    return ERROR_SUCCESS;
}

int driveslot(char drive) {
    char d = upcase(drive);
    return d >= 'A' && d <= 'Z' ? d - 'A' : -1;
}

}  // namespace

bool windowspart(const std::string& name) {
    if (!hostpart(name)) return false;
    if (name.find_first_of("<>:\"|?*") != std::string::npos) return false;
    if (name.back() == '.' || name.back() == ' ') return false;
    return !windowsdevice(name);
}

std::wstring windowswholepath(const std::string& name) {
    std::wstring whole;
    if (name.empty() || !fullpath(widen(name), whole)) return {};
    return longform(whole);
}

windowsdrives::~windowsdrives() {
    for (auto& f : files)
        if (f.h != nullptr) CloseHandle(f.h);
}

int windowsdrives::givefolder(char letter, const std::string& folder) {
    int d = driveslot(letter);
    if (d < 0) return err::filenotfound;
    std::wstring whole;
    try {
        if (!fullpath(widen(folder), whole)) return err::filenotfound;
        DWORD a = GetFileAttributesW(longform(whole).c_str());
        if (a == INVALID_FILE_ATTRIBUTES) return windowserror(GetLastError());
        if ((a & FILE_ATTRIBUTE_DIRECTORY) == 0) return err::filenotfound;
        given[static_cast<std::size_t>(d)] = whole;
    } catch (const std::bad_alloc&) {
        return err::outofmemory;
    }
    return err::none;
}

int windowsdrives::folderof(const dosname& name, std::wstring& path) {
    std::wstring top;
    if (name.drive == 0) {
        if (!fullpath(L".", top)) return windowserror(GetLastError());
    } else {
        int d = driveslot(name.drive);
        if (d < 0) return err::filenotfound;
        top = given[static_cast<std::size_t>(d)];
        if (top.empty()) {
            // The system's drive of that letter, at its current folder.
            wchar_t root[] = {static_cast<wchar_t>(L'A' + d), L':', L'\\', 0};
            if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) return err::filenotfound;
            root[2] = 0;
            if (!fullpath(root, top)) return err::filenotfound;
        }
    }
    path = longform(top);
    for (const std::string& part : name.folders) {
        std::string host = hostutf8(part);
        if (!windowspart(host)) return err::filenotfound;
        appendpart(path, host);
        DWORD a = GetFileAttributesW(path.c_str());
        if (a == INVALID_FILE_ATTRIBUTES) {
            int code = windowserror(GetLastError());
            return code == err::writeprotect ? err::filenotfound : code;
        }
        // A link or a junction is never entered, so no folder a name reaches lies outside
        // the drive's.
        if ((a & FILE_ATTRIBUTE_DIRECTORY) == 0 || (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return err::filenotfound;
    }
    return err::none;
}

int windowsdrives::givehandle(void* h, bool writable, const std::wstring& path, int& handle) {
    try {
        handle = files.take();
        files[handle] = openfile{h, writable, path};
    } catch (const std::bad_alloc&) {
        CloseHandle(h);
        return err::outofmemory;
    }
    return err::none;
}

windowsdrives::openfile* windowsdrives::file(int handle) { return files.inuse(handle); }

int windowsdrives::openexisting(const dosname& name, bool forwriting, int& handle) {
    std::wstring path;
    try {
        if (int code = folderof(name, path)) return code;
        std::string own = ownpart(name);
        if (!windowspart(own)) return err::filenotfound;
        appendpart(path, own);
    } catch (const std::bad_alloc&) {
        return err::outofmemory;
    }
    HANDLE h = INVALID_HANDLE_VALUE;
    bool writable = false;
    if (forwriting) {
        // A file to be written is never reached through a link or a junction.
        h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, shareall, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE && islink(h)) {
            CloseHandle(h);
            return err::toomanyfiles;
        }
        writable = h != INVALID_HANDLE_VALUE;
        if (h == INVALID_HANDLE_VALUE && windowserror(GetLastError()) != err::writeprotect)
            return windowserror(GetLastError());
    }
    if (h == INVALID_HANDLE_VALUE) {
        // A write-protected copy still opens; a write to it then fails with 70. For reading,
        // a link is followed: it opens the file itself, whose identity then tells it.
        DWORD flags = forwriting ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
        h = CreateFileW(path.c_str(), GENERIC_READ, shareall, nullptr, OPEN_EXISTING, flags, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            // A file that cannot even be read (a folder among them) is no document of this
            // user: it is not there for the program.
            int code = windowserror(GetLastError());
            return code == err::writeprotect || code == err::toomanyfiles ? err::filenotfound : code;
        }
        if (forwriting && islink(h)) {
            CloseHandle(h);
            return err::toomanyfiles;
        }
    }
    if (!diskfile(h)) {
        CloseHandle(h);
        return err::filenotfound;
    }
    return givehandle(h, writable, path, handle);
}

int windowsdrives::create(const dosname& name, int& handle) {
    if (name.drive != 0 && driveslot(name.drive) < 0) return err::toomanyfiles;
    if (!creatablepath(name)) return err::toomanyfiles;
    std::wstring path;
    try {
        int code = folderof(name, path);
        if (code != err::none) return code == err::filenotfound ? err::toomanyfiles : code;
        std::string own = ownpart(name);
        if (!windowspart(own)) return err::toomanyfiles;
        appendpart(path, own);
    } catch (const std::bad_alloc&) {
        return err::outofmemory;
    }
    // A new file only: an entry under the name in any case, of any kind, is in the way.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, shareall, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return err::toomanyfiles;
        return windowscreateerror(e);
    }
    return givehandle(h, true, path, handle);
}

int windowsdrives::length(int handle, std::uint64_t& bytes) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(f->h, &size)) return windowserror(GetLastError());
    bytes = static_cast<std::uint64_t>(size.QuadPart);
    return err::none;
}

int windowsdrives::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize, done = 0;
    DWORD e = moveblocks(first, want, done, [&](std::size_t from, DWORD left, DWORD& got, OVERLAPPED& o) {
        return ReadFile(f->h, buffer + from, left, &got, &o);
    });
    if (e != ERROR_SUCCESS && e != ERROR_HANDLE_EOF) return windowserror(e);
    std::memset(buffer + done, 0, want - done);  // past the end of the file: zero bytes
    return err::none;
}

int windowsdrives::writeblocks(int handle, std::uint32_t first, int count,
                               const std::uint8_t* buffer) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (!f->writable) {
        // Opened while its disk was write-protected: the open file itself opened again for
        // writing, so that a disk made writable since takes the write.
        HANDLE again = ReOpenFile(f->h, GENERIC_READ | GENERIC_WRITE, shareall, 0);
        if (again == INVALID_HANDLE_VALUE) return err::writeprotect;
        CloseHandle(f->h);
        f->h = again;
        f->writable = true;
    }
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize, done = 0;
    DWORD e = moveblocks(first, want, done, [&](std::size_t from, DWORD left, DWORD& put, OVERLAPPED& o) {
        return WriteFile(f->h, buffer + from, left, &put, &o);
    });
    if (e != ERROR_SUCCESS) return windowserror(e);
    return done < want ? err::diskfull : err::none;
}

int windowsdrives::close(int handle) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    HANDLE h = f->h;
    *f = openfile{};
    if (!CloseHandle(h)) return windowserror(GetLastError());
    return err::none;
}

fileidentity windowsdrives::identity(int handle) {
    openfile* f = file(handle);
    if (f == nullptr) return {};
    bool ok = false;
    BY_HANDLE_FILE_INFORMATION info = infoof(f->h, ok);
    return ok ? identityof(info) : fileidentity{};
}

int windowsdrives::shorten(int handle, std::uint64_t bytes) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (!f->writable) return err::writeprotect;
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(bytes);
    if (!SetFileInformationByHandle(f->h, FileEndOfFileInfo, &end, sizeof end))
        return windowserror(GetLastError());
    return err::none;
}

bool windowsdrives::holdalone(int handle) {
    openfile* f = file(handle);
    if (f == nullptr) return true;
    OVERLAPPED o = at(0x7FFFFFFFFFFFFFFEULL);
    if (LockFileEx(f->h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o))
        return true;
    // A file system without such locks leaves the file to whoever writes it, as before.
    DWORD e = GetLastError();
    return e != ERROR_LOCK_VIOLATION && e != ERROR_SHARING_VIOLATION && e != ERROR_IO_PENDING;
}

bool windowsdrives::stillnamed(int handle) {
    openfile* f = file(handle);
    if (f == nullptr) return true;
    HANDLE named = CreateFileW(f->path.c_str(), FILE_READ_ATTRIBUTES, shareall, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                               nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        return e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND;
    }
    bool ok1 = false, ok2 = false;
    BY_HANDLE_FILE_INFORMATION a = infoof(named, ok1), b = infoof(f->h, ok2);
    CloseHandle(named);
    if (!ok1 || !ok2) return true;
    return identityof(a) == identityof(b);
}
