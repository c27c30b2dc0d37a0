#include "platform/windows/windowshost.h"

#include <windows.h>

#include <limits>

#include "platform/windows/drives.h"
#include "platform/windows/errors.h"
#include "platform/windows/shownname.h"
#include "platform/windows/widetext.h"
#include "platform/windows/wildcards.h"

namespace {

// Other programs may read, write, rename and remove the files while they are open, as on
// the POSIX side.
constexpr DWORD shareall = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The statuses of a stopped run, as the shells on the POSIX side report them: 128 and the
// signal, Ctrl-C and Ctrl-Break as an interrupt, the console closed (or the session ended)
// as a hang-up.
constexpr UINT interruptedstatus = 128 + 2;
constexpr UINT hungupstatus = 128 + 1;

hostresult failedwith(hostresult::kind what, DWORD error, std::string keptin = {}) {
    return {what, windowswords(error), std::move(keptin), 0};
}

bool valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

bool identityof(HANDLE h, fileidentity& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) return false;
    id.device = info.dwVolumeSerialNumber;
    id.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

// The identity of the file (or folder) at a whole path; follow: through a link or a
// junction to what it names. All zero when there is none.
fileidentity identityat(const std::wstring& path, bool follow) {
    fileidentity id;
    if (path.empty()) return id;
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareall, nullptr, OPEN_EXISTING,
                           flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return id;
    if (!identityof(h, id)) id = {};
    CloseHandle(h);
    return id;
}

// The identity of a disk file a standard stream is, all zero for anything else.
fileidentity streamidentity(DWORD which) {
    HANDLE h = GetStdHandle(which);
    fileidentity id;
    if (!valid(h) || GetFileType(h) != FILE_TYPE_DISK || !identityof(h, id)) return {};
    return id;
}

bool none(const fileidentity& id) { return id == fileidentity{}; }

// A place without regard to case, as the file system tells names apart.
std::wstring folded(std::wstring w) {
    if (!w.empty()) CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
    return w;
}

std::wstring hex(unsigned long v) {
    std::wstring t;
    do {
        t.insert(t.begin(), L"0123456789abcdef"[v % 16]);
        v /= 16;
    } while (v != 0);
    return t;
}

// ---- the temporary in hand ----
//
// The control handler runs on a thread of its own: it takes the lock, removes the
// temporary in hand and ends the program. Whoever creates, renames or removes the
// temporary holds the lock meanwhile, so that the handler finds either no temporary or a
// whole one, never a name changing hands.
SRWLOCK handover = SRWLOCK_INIT;
std::wstring inhand;  // the temporary's path; guarded by handover

BOOL WINAPI oncontrol(DWORD event) {
    AcquireSRWLockExclusive(&handover);
    if (!inhand.empty()) DeleteFileW(inhand.c_str());
    // Ended at once, with no exit code of its own run: what is written is written, the
    // temporary gone.
    bool interrupted = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    TerminateProcess(GetCurrentProcess(), interrupted ? interruptedstatus : hungupstatus);
    return TRUE;
}

class handing {
public:
    handing() { AcquireSRWLockExclusive(&handover); }
    ~handing() { ReleaseSRWLockExclusive(&handover); }
    handing(const handing&) = delete;
    handing& operator=(const handing&) = delete;
};

// Creates the copy's temporary in folder (whole, with its backslash) under a short name of
// its own (".copy-1a2b-0"), so that any name the folder can hold may be the copy's: 0 with
// h and path, or the system's error. serial: the run's next number for a name of its own.
DWORD createtemporary(const std::wstring& folder, HANDLE& h, std::wstring& path,
                      unsigned long& serial) {
    handing lock;
    for (int tries = 0; tries < 100; ++tries) {
        path = folder + L".copy-" + hex(GetCurrentProcessId()) + L"-" + hex(serial++);
        h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, shareall, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            inhand = path;
            return 0;
        }
        DWORD e = GetLastError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return e;
    }
    return ERROR_FILE_EXISTS;
}

// The whole copy takes its name: replacing what is there when replace is true, else never
// (ERROR_ALREADY_EXISTS when the name is there). 0, after which the temporary is released,
// or the system's error, after which it is still in hand.
DWORD renametemporary(const std::wstring& temporary, const std::wstring& target, bool replace) {
    handing lock;
    if (!MoveFileExW(temporary.c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0))
        return GetLastError();
    inhand.clear();
    return 0;
}

void discardtemporary(const std::wstring& temporary) {
    handing lock;
    DeleteFileW(temporary.c_str());
    inhand.clear();
}

// Opens the earlier copy at path without following a link and holds it as the interactive
// run holds its copy (a lock on one byte far beyond any document's end): 0 with h,
// ERROR_LOCK_VIOLATION when another run holds it, or the system's error.
DWORD holdearlier(const std::wstring& path, HANDLE& h) {
    h = CreateFileW(path.c_str(), GENERIC_READ, shareall, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = CreateFileW(path.c_str(), GENERIC_WRITE, shareall, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    OVERLAPPED o{};
    o.Offset = 0xFFFFFFFE;
    o.OffsetHigh = 0x7FFFFFFF;
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) return 0;
    // A file system without such locks leaves the file to whoever writes it.
    DWORD e = GetLastError();
    if (e != ERROR_LOCK_VIOLATION && e != ERROR_SHARING_VIOLATION && e != ERROR_IO_PENDING) return 0;
    CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    return ERROR_LOCK_VIOLATION;
}

hostresult heldfault(DWORD e) {
    if (e == ERROR_LOCK_VIOLATION) return {hostresult::inuse};
    return failedwith(hostresult::notopened, e);
}

class windowsdocument final : public copyhost::document {
public:
    ~windowsdocument() override {
        if (ours && valid(h)) CloseHandle(h);
    }
    bool read(std::uint64_t at, std::uint8_t* buffer, std::size_t want, std::size_t& got) override {
        return readat(h, at, buffer, want, std::numeric_limits<std::uint64_t>::max(), got) == 0;
    }
    HANDLE h = INVALID_HANDLE_VALUE;
    bool ours = false;  // closed with the document
};

class windowscopy final : public copyhost::copy {
public:
    // Not finished: the copy goes.
    ~windowscopy() override {
        closefile();
        if (!temporary.empty()) discardtemporary(temporary);
        letgo();
    }
    DWORD closefile() {
        DWORD e = 0;
        if (!stream && valid(h) && !CloseHandle(h)) e = GetLastError();
        h = INVALID_HANDLE_VALUE;
        return e;
    }
    void letgo() {
        if (valid(earlier)) CloseHandle(earlier);
        earlier = INVALID_HANDLE_VALUE;
    }
    HANDLE h = INVALID_HANDLE_VALUE;
    bool stream = false;       // standard output, as the shell opened it: never closed
    std::wstring temporary;    // empty: written straight
    std::wstring target;       // the whole path the temporary takes when whole
    HANDLE earlier = INVALID_HANDLE_VALUE;  // the copy there before, held until replaced
    fileidentity identity;     // of the temporary
};

// Standard input read into a file of its own in the system's folder for temporary files,
// no further than most bytes; the file goes with its handle. serial as for a temporary.
hostresult keepstandardinput(HANDLE in, windowsdocument& d, std::uint64_t most,
                             unsigned long& serial) {
    wchar_t folder[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    std::wstring where = n > 0 && n <= MAX_PATH ? std::wstring(folder, n) : L".\\";
    std::string keptin = narrow(where);
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < 100 && h == INVALID_HANDLE_VALUE; ++tries) {
        std::wstring path = where + L"parno-" + hex(GetCurrentProcessId()) + L"-" + hex(serial++) + L".tmp";
        h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, shareall, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return failedwith(hostresult::notkept, GetLastError(), keptin);
    }
    if (h == INVALID_HANDLE_VALUE) return failedwith(hostresult::notkept, ERROR_FILE_EXISTS, keptin);
    d.h = h;
    d.ours = true;
    std::vector<std::uint8_t> buffer(65536);
    std::uint64_t have = 0;
    while (have < most) {
        DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(buffer.size(), most - have));
        DWORD got = 0;
        if (!ReadFile(in, buffer.data(), want, &got, nullptr)) {
            DWORD e = GetLastError();
            if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) break;  // the writer is done
            return failedwith(hostresult::unreadable, e);
        }
        if (got == 0) break;
        DWORD put = 0;
        if (!WriteFile(h, buffer.data(), got, &put, nullptr) || put != got)
            return failedwith(hostresult::notkept, put != got ? ERROR_DISK_FULL : GetLastError(), keptin);
        have += got;
    }
    d.size = have;
    return {};
}

hostresult openstandardinput(windowsdocument& d, std::uint64_t most, unsigned long& serial) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (!valid(in)) return failedwith(hostresult::unreadable, ERROR_INVALID_HANDLE);
    LARGE_INTEGER at{}, size{};
    // A disk file at its start is read where it is (its identity may be hidden: wine
    // tells none for a stream it was handed by its own shell).
    if (GetFileType(in) == FILE_TYPE_DISK &&
        SetFilePointerEx(in, LARGE_INTEGER{}, &at, FILE_CURRENT) && at.QuadPart == 0 &&
        GetFileSizeEx(in, &size)) {
        if (!identityof(in, d.identity)) d.identity = {};
        d.h = in;
        d.size = static_cast<std::uint64_t>(size.QuadPart);
        return {};
    }
    return keepstandardinput(in, d, most, serial);
}

hostresult opennamed(const std::string& name, windowsdocument& d) {
    // A name that kept its wildcards matched nothing: it names no document.
    if (haswildcard(name)) return failedwith(hostresult::notopened, ERROR_FILE_NOT_FOUND);
    if (windowsdevice(name.substr(windowsownname(name)))) return {hostresult::notregular};
    std::wstring path = windowswholepath(name);
    if (path.empty()) return failedwith(hostresult::notopened, ERROR_PATH_NOT_FOUND);
    DWORD a = GetFileAttributesW(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return failedwith(hostresult::notopened, GetLastError());
    if ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) return {hostresult::folder};
    d.h = CreateFileW(path.c_str(), GENERIC_READ, shareall, nullptr, OPEN_EXISTING,
                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (d.h == INVALID_HANDLE_VALUE) return failedwith(hostresult::notopened, GetLastError());
    d.ours = true;
    if (GetFileType(d.h) != FILE_TYPE_DISK) return {hostresult::notregular};
    LARGE_INTEGER size{};
    if (!identityof(d.h, d.identity) || !GetFileSizeEx(d.h, &size))
        return failedwith(hostresult::unreadable, GetLastError());
    d.size = static_cast<std::uint64_t>(size.QuadPart);
    return {};
}

HANDLE standardstream(int stream) {
    return GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

}  // namespace

// What standard output still gathers is written at the end of the run in any case, as the
// C library writes its buffers at the program's end.
windowshost::~windowshost() { flushoutput(); }

void windowshost::begin(std::span<char* const> documents, const std::string&,
                        std::function<std::string(std::size_t)> copyof) {
    SetConsoleCtrlHandler(oncontrol, TRUE);
    names = documents;
    copyname = std::move(copyof);
}

std::string windowshost::shown(const std::string& name) { return windowsshownname(name); }

std::size_t windowshost::ownnameat(const std::string& name) { return windowsownname(name); }

bool windowshost::isstandardoutput(const std::string& name) {
    if (name == "-") return true;
    fileidentity out = streamidentity(STD_OUTPUT_HANDLE);
    return !none(out) && identityat(windowswholepath(name), true) == out;
}

hostresult windowshost::streamowner(int stream) {
    fileidentity of = streamidentity(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (none(of)) return {};
    fileidentity in = streamidentity(STD_INPUT_HANDLE);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string doc = names[i];
        bool isdocument = doc == "-" ? in == of : identityat(windowswholepath(doc), true) == of;
        if (isdocument) return {hostresult::ofdocument, {}, {}, i};
        std::string copied = copyname(i);
        if (copied.empty() || copied == "-") continue;
        if (identityat(windowswholepath(copied), false) == of) return {hostresult::ofcopy, {}, {}, i};
    }
    return {};
}

hostresult windowshost::open(const std::string& name, std::uint64_t most,
                             std::unique_ptr<document>& opened) {
    auto d = std::make_unique<windowsdocument>();
    hostresult r = name == "-" ? openstandardinput(*d, most, serial) : opennamed(name, *d);
    opened = std::move(d);
    return r;
}

void windowshost::lookatdocuments() {
    identitiesmade = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::string(names[i]) == "-") continue;
        fileidentity id = identityat(windowswholepath(names[i]), true);
        if (!none(id)) documentidentities.emplace(identitykey{id.device, id.inode}, i);
    }
}

hostresult windowshost::owner(std::size_t index, const std::wstring& place, const fileidentity& there) {
    std::size_t first = std::numeric_limits<std::size_t>::max();
    if (auto f = documentplaces.find(place); f != documentplaces.end())
        for (std::size_t j : f->second)
            if (j != index) {
                first = j;
                break;
            }
    if (!none(there)) {
        if (!identitiesmade) lookatdocuments();
        auto f = documentidentities.find({there.device, there.inode});
        if (f != documentidentities.end() && f->second != index) first = std::min(first, f->second);
    }
    if (first != std::numeric_limits<std::size_t>::max()) return {hostresult::ofdocument, {}, {}, first};
    if (auto f = copyplaces.find(place); f != copyplaces.end()) return {hostresult::ofcopy, {}, {}, f->second};
    if (!none(there))
        if (auto f = copyidentities.find({there.device, there.inode}); f != copyidentities.end())
            return {hostresult::ofcopy, {}, {}, f->second};
    return {};
}

hostresult windowshost::place(std::size_t index, const std::string& name, document& of, bool keepexisting,
                              std::unique_ptr<copy>& placed) {
    const auto& in = static_cast<windowsdocument&>(of);
    auto out = std::make_unique<windowscopy>();
    if (name == "-") {
        HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
        if (!valid(h)) return failedwith(hostresult::notopened, ERROR_INVALID_HANDLE);
        fileidentity id = streamidentity(STD_OUTPUT_HANDLE);
        if (!none(id) && id == in.identity) return {hostresult::isdocument};
        out->h = h;
        out->stream = true;
        placed = std::move(out);
        return {};
    }
    if (!placesmade) {
        placesmade = true;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (std::string(names[i]) != "-")
                documentplaces[folded(windowswholepath(names[i]))].push_back(i);
    }
    std::wstring path = windowswholepath(name);
    if (path.empty()) return failedwith(hostresult::notopened, ERROR_PATH_NOT_FOUND);
    DWORD a = GetFileAttributesW(path.c_str());
    bool there = a != INVALID_FILE_ATTRIBUTES;
    // Only a file is a document or a copy of the call: a folder or a link is none, whatever
    // it leads to (wine opens what a link names even where asked for the link itself).
    bool plainfile = there && (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    fileidentity now = plainfile ? identityat(path, false) : fileidentity{};
    bool fromstdin = std::string(names[index]) == "-";
    // The document itself under another spelling of its name, or through a link.
    if (there && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        fileidentity to = identityat(path, true);
        if (!none(to) && to == in.identity) return {hostresult::isdocument};
    } else if (there && !fromstdin && !none(now) && now == in.identity) {
        return {hostresult::isdocument};
    }
    std::wstring key = folded(path);
    if (hostresult o = owner(index, key, now); !o.ok()) return o;
    copyplaces.emplace(key, index);

    hostresult r;
    bool device = windowsdevice(name.substr(windowsownname(name)));
    // Whatever has the name stays: a device is never opened.
    if ((there || device) && keepexisting) r = {hostresult::kept};
    else if (device) r = {hostresult::notregular};
    else if (there && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) r = {hostresult::linked};
    else if (there && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) r = {hostresult::folder};
    if (r.ok() && there) {
        DWORD e = holdearlier(path, out->earlier);
        if (e != 0 && e != ERROR_FILE_NOT_FOUND) r = heldfault(e);
    }
    if (r.ok()) {
        std::wstring folder = path.substr(0, path.rfind(L'\\') + 1);
        if (DWORD e = createtemporary(folder, out->h, out->temporary, serial)) r = failedwith(hostresult::notopened, e);
        else if (!identityof(out->h, out->identity)) out->identity = {};
        out->target = path;
    }
    // The file the claimed copy is from now on: the one written, or the one there.
    fileidentity claimed = r.ok() ? out->identity : now;
    if (!none(claimed)) copyidentities.emplace(identitykey{claimed.device, claimed.inode}, index);
    if (!r.ok()) return r;
    placed = std::move(out);
    return {};
}

copyhost::openfiles windowshost::files(document& of, copy& to) {
    const auto& in = static_cast<windowsdocument&>(of);
    int read = disks.place(reinterpret_cast<std::intptr_t>(in.h), false, in.identity, in.size);
    // A copy made under a temporary name is no file that the document could be.
    int written = disks.place(reinterpret_cast<std::intptr_t>(static_cast<windowscopy&>(to).h), true, {}, 0);
    return {disks, read, written};
}

std::string windowshost::lastcause() {
    int e = disks.lasterror();
    return e == 0 ? std::string() : windowswords(static_cast<std::uint32_t>(e));
}

std::string windowshost::nospace() { return windowswords(ERROR_DISK_FULL); }

hostresult windowshost::close(copy& c) {
    if (DWORD e = static_cast<windowscopy&>(c).closefile()) return failedwith(hostresult::notopened, e);
    return {};
}

hostresult windowshost::finish(copy& copied, bool keepexisting) {
    auto& c = static_cast<windowscopy&>(copied);
    if (c.temporary.empty()) return {};
    // Replaced at once where the earlier copy is held; else only where no file has the name
    // (one may have come while the copy was made). The system may replace no file that is
    // open: the earlier copy is then let go first.
    auto rename = [&](bool replace) {
        DWORD e = renametemporary(c.temporary, c.target, replace);
        if (e == ERROR_ACCESS_DENIED && replace && valid(c.earlier)) {
            c.letgo();
            e = renametemporary(c.temporary, c.target, true);
        }
        return e;
    };
    hostresult f;
    DWORD e = rename(valid(c.earlier));
    if ((e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) && !valid(c.earlier)) {
        if (keepexisting) {
            f = {hostresult::kept};
        } else if (DWORD h = holdearlier(c.target, c.earlier); h != 0) {
            f = heldfault(h);
        } else {
            e = rename(true);
        }
    }
    if (f.ok() && e != 0) f = failedwith(hostresult::notopened, e);
    if (!f.ok()) discardtemporary(c.temporary);
    c.temporary.clear();
    c.letgo();
    return f;
}

hostresult windowshost::flushoutput() {
    if (pending.empty() || !outputcause.empty()) {
        pending.clear();
        return outputcause.empty() ? hostresult{} : hostresult{hostresult::notopened, outputcause};
    }
    HANDLE h = standardstream(1);
    DWORD put = 0;
    for (std::size_t done = 0; done < pending.size(); done += put) {
        if (!valid(h) || !WriteFile(h, pending.data() + done, static_cast<DWORD>(pending.size() - done), &put, nullptr) || put == 0) {
            outputcause = windowswords(valid(h) ? GetLastError() : ERROR_INVALID_HANDLE);
            break;
        }
    }
    pending.clear();
    return outputcause.empty() ? hostresult{} : hostresult{hostresult::notopened, outputcause};
}

hostresult windowshost::write(int stream, const std::string& line) {
    HANDLE h = standardstream(stream);
    DWORD mode = 0;
    if (valid(h) && GetConsoleMode(h, &mode)) {
        // The console shows the characters themselves, whatever its code page.
        if (stream == 1) flushoutput();
        std::wstring w = widen(line);
        DWORD put = 0;
        if (!WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &put, nullptr))
            return failedwith(hostresult::notopened, GetLastError());
        return {};
    }
    // UTF-8 with the system's line ends; standard output gathered, standard error at once.
    std::string text;
    for (char c : line) {
        if (c == '\n') text += '\r';
        text += c;
    }
    if (stream == 1) {
        pending += text;
        if (pending.size() < 65536) return {};
        return flushoutput();
    }
    flushoutput();
    DWORD put = 0;
    if (!valid(h) || !WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr))
        return failedwith(hostresult::notopened, valid(h) ? GetLastError() : ERROR_INVALID_HANDLE);
    return {};
}

hostresult windowshost::end() { return flushoutput(); }
