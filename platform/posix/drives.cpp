#include "platform/posix/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/failurecodes.h"
#include "platform/hostnames.h"
#include "platform/posix/besidecopy.h"
#include "platform/posix/blockio.h"
#include "platform/posix/errors.h"
#include "platform/posix/samefile.h"

namespace {

// Drive 0 is the current drive, A; -1 for what is no letter.
int driveslot(char drive) {
    char d = drive == 0 ? 'A' : upcase(drive);
    return d >= 'A' && d <= 'Z' ? d - 'A' : -1;
}

int openin(int folder, const std::string& name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The open file again, by its descriptor, whatever has become of its name since.
int openagain(int fd, int flags) {
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return openin(AT_FDCWD, self, flags);
}

// A file opened with O_NONBLOCK, so that no FIFO or device could make the opening wait,
// kept if it is a regular file (its status in st), and then made to wait as files do;
// else false, with fd closed.
bool keepregular(int fd, struct stat& st) {
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

std::uint64_t blockoffset(std::uint32_t first) {
    return static_cast<std::uint64_t>(first) * doc::blocksize;
}

// The path the open file was reached by, as the host tells it; empty when it cannot.
std::string pathof(int fd) {
    char self[40], path[4096];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(self, path, sizeof path);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path || path[0] != '/') return {};
    return std::string(path, static_cast<std::size_t>(n));
}

// A new copy takes the document's group where the user may give it; else its group, whose
// members may be others to the document, gets no more than the others may do with it.
void takegroupof(int fd, const struct stat& document) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_gid == document.st_gid) return;
    if (::fchown(fd, static_cast<uid_t>(-1), document.st_gid) == 0) return;
    mode_t bits = st.st_mode & 0777;
    mode_t fewer = (bits & 0707) | (bits & 070 & (document.st_mode & 07) << 3);
    if (fewer != bits) ::fchmod(fd, fewer);
}

}  // namespace

posixdrives::posixdrives(const std::string& directory) {
    for (int d = 0; d < 4; ++d) {
        folderpath[static_cast<std::size_t>(d)] = directory;
        hasfolder[static_cast<std::size_t>(d)] = true;
    }
}

posixdrives::~posixdrives() {
    for (auto& f : files) {
        if (f.fd >= 0) ::close(f.fd);
        // A copy never closed is not whole: its name keeps what it held.
        if (!f.temporary.empty()) ::unlinkat(f.folder, f.temporary.c_str(), 0);
        if (f.named >= 0) ::close(f.named);
        if (f.folder >= 0) ::close(f.folder);
    }
}

std::string posixdrives::folderfault(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno == ENOENT ? "no such folder" : errorwords(errno);
    return S_ISDIR(st.st_mode) ? std::string() : "not a folder";
}

int posixdrives::givefolder(char letter, const std::string& path) {
    int d = driveslot(letter);
    if (letter == 0 || d < 0) return err::filenotfound;
    // Looked at now, so that a folder that is not there is told at the start; used by its
    // path at each opening.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errorcode(errno);
    ::close(fd);
    try {
        folderpath[static_cast<std::size_t>(d)] = path;
    } catch (const std::bad_alloc&) {
        return err::outofmemory;
    }
    hasfolder[static_cast<std::size_t>(d)] = true;
    return err::none;
}

posixdrives::heldfolder::~heldfolder() {
    if (owned) ::close(fd);
}

void posixdrives::heldfolder::hold(int fresh) {
    if (owned) ::close(fd);
    fd = fresh;
    owned = true;
}

int posixdrives::lookup(int at, const std::string& wanted, std::string& found) {
    int fd = openin(at, ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return errorcode(errno);
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        int e = errno;
        ::close(fd);
        return errorcode(e);
    }
    entrychoice choice(wanted);
    int code = 0;
    for (;;) {
        errno = 0;
        dirent* e = ::readdir(dir);
        if (e == nullptr) {
            if (errno != 0) code = errorcode(errno);
            break;
        }
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (choice.offer(entry)) break;
    }
    ::closedir(dir);
    if (code != err::none) return code;
    if (!choice.any) return err::filenotfound;
    found = choice.found;
    return err::none;
}

int posixdrives::walk(const dosname& name, heldfolder& into) {
    int d = driveslot(name.drive);
    if (d < 0 || !hasfolder[static_cast<std::size_t>(d)]) return err::filenotfound;
    if (!hostfolders(name)) return err::filenotfound;
    // The drive's folder by its path, now: a disk mounted, unmounted or replaced on it since
    // the last opening is the one seen, and the folder is held only while a name is looked up.
    int top = openin(AT_FDCWD, folderpath[static_cast<std::size_t>(d)], O_RDONLY | O_DIRECTORY);
    if (top < 0) return errorcode(errno);
    into.hold(top);
    for (const std::string& part : name.folders) {
        std::string entry;
        if (int code = lookup(into.fd, hostutf8(part), entry)) return code;
        // A link is not followed, so no folder a name reaches lies outside the drive's.
        int fd = openin(into.fd, entry, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (fd < 0) return openingcode(errno);
        into.hold(fd);
    }
    return err::none;
}

int posixdrives::givehandle(int fd, bool writable, const dosname& name, int& handle) {
    try {
        handle = files.take();
        openfile& f = files[handle];
        f.fd = fd;
        f.writable = writable;
        f.name = name;
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return err::outofmemory;
    }
    return err::none;
}

posixdrives::openfile* posixdrives::file(int handle) { return files.inuse(handle); }

int posixdrives::openexisting(const dosname& name, bool forwriting, int& handle) {
    heldfolder in;
    if (int code = walk(name, in)) return code;
    int folder = in.fd;  // the folder the file lies in
    std::string entry;
    if (int code = lookup(folder, ownpart(name), entry)) return code;

    // Only a regular file is a document. A FIFO or a device must never be opened in a way
    // that waits, hence O_NONBLOCK, and the type is checked again on the open file. For
    // reading a symbolic link is followed: it opens the file itself, whose identity then
    // tells it. A file to be written is never reached through a link, wherever it points.
    struct stat st {};
    if (forwriting) {
        if (::fstatat(folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errorcode(errno);
        if (S_ISLNK(st.st_mode)) return err::toomanyfiles;
    }
    if (::fstatat(folder, entry.c_str(), &st, 0) != 0) return errorcode(errno);
    if (!S_ISREG(st.st_mode)) return err::filenotfound;
    bool writable = forwriting;
    int nofollow = forwriting ? O_NOFOLLOW : 0;
    int fd = openin(folder, entry, (forwriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | nofollow);
    if (fd < 0 && forwriting && errno == ELOOP) return err::toomanyfiles;  // a link since
    if (fd < 0 && forwriting && (errno == EACCES || errno == EROFS)) {
        // A write-protected copy still opens; a write to it then fails with 70.
        writable = false;
        fd = openin(folder, entry, O_RDONLY | O_NONBLOCK | nofollow);
    }
    // A file that cannot even be read is no document of this user (errors.cpp).
    if (fd < 0) return openingcode(errno);
    if (!keepregular(fd, st)) return err::filenotfound;
    // A file that an open copy is written beside: this opening reads and writes what that
    // copy has, as one file under two numbers does.
    int alias = -1;
    if (openfile* o = besidecopyof(identityof(st))) {
        int same = openagain(o->fd, writable ? O_RDWR : O_RDONLY);
        alias = same >= 0 ? ::fcntl(o->named, F_DUPFD_CLOEXEC, 0) : -1;
        if (alias < 0) {
            int e = errno;
            if (same >= 0) ::close(same);
            ::close(fd);
            return errorcode(e);
        }
        ::close(fd);
        fd = same;
        o->written = true;  // whatever this opening writes
        ::fstat(fd, &st);
    }
    // The copy under another spelling of the document's name, or through an overlay: it
    // shows the document's identity, and is refused as the document itself.
    fileidentity shownas{};
    struct stat document {};
    if (openfile* d = forwriting ? file(lastread) : nullptr; d != nullptr && d->fd >= 0 &&
                                                           ::fstat(d->fd, &document) == 0 &&
                                                           identityof(document) != identityof(st) &&
                                                           maybeonefile(pathof(d->fd), document, pathof(fd), st, folding))
        shownas = identityof(document);
    int code = givehandle(fd, writable, name, handle);
    if (code != err::none) {
        if (alias >= 0) ::close(alias);
        return code;
    }
    openfile& f = files[handle];
    f.named = alias;
    f.shownas = shownas;
    if (!forwriting) {
        lastread = handle;
        f.document = true;
        f.openedlength = static_cast<std::uint64_t>(st.st_size);
    } else if (writable && alias < 0 && shownas == fileidentity{}) {
        writebeside(f, folder, entry);
    }
    return err::none;
}

posixdrives::openfile* posixdrives::besidecopyof(const fileidentity& id) {
    for (auto& o : files) {
        struct stat st {};
        if (!o.temporary.empty() && ::fstat(o.named, &st) == 0 && identityof(st) == id) return &o;
    }
    return nullptr;
}

void posixdrives::writebeside(openfile& f, int folder, const std::string& entry) {
    struct stat st {};
    // A file of other names too is written where they all see it, as ever.
    if (::fstat(f.fd, &st) != 0 || st.st_nlink > 1) return;
    // So is one open under another number as well (the document, as the copy).
    for (const auto& o : files) {
        struct stat other {};
        if (&o != &f && o.fd >= 0 && ::fstat(o.fd, &other) == 0 && identityof(other) == identityof(st)) return;
    }
    if (!f.madenew) {
        std::uint64_t document = UINT64_MAX;
        struct stat ds {};
        if (openfile* d = file(lastread); d != nullptr && d->fd >= 0 && ::fstat(d->fd, &ds) == 0)
            document = static_cast<std::uint64_t>(ds.st_size);
        if (!roombeside(folder, static_cast<std::uint64_t>(st.st_size), document)) return;
    }
    int held = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (held < 0) return;
    std::string temporary;
    int fd = mirrorbeside(folder, f.fd, temporaries, temporary);
    if (fd < 0) {
        ::close(held);
        return;
    }
    try {
        f.entry = entry;
        f.temporary = temporary;
    } catch (const std::bad_alloc&) {
        ::unlinkat(held, temporary.c_str(), 0);
        ::close(fd);
        ::close(held);
        f.entry.clear();
        f.temporary.clear();
        return;
    }
    f.named = f.fd;
    f.fd = fd;
    f.folder = held;
}

int posixdrives::reattach(openfile& f) {
    heldfolder in;
    int code = walk(f.name, in);
    if (code != err::none) return code == err::filenotfound ? err::toomanyfiles : code;
    std::string entry;
    code = lookup(in.fd, ownpart(f.name), entry);
    if (code != err::none && code != err::filenotfound) return code;
    int fd;
    if (code == err::filenotfound) {
        mode_t mode = 0666;
        struct stat st {};
        bool fromdocument = false;
        if (openfile* document = file(lastread); document != nullptr && document->fd >= 0 &&
                                                 ::fstat(document->fd, &st) == 0) {
            mode = st.st_mode & 0666;
            fromdocument = true;
        }
        fd = openin(in.fd, ownpart(f.name), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd < 0) return createcode(errno);
        if (fromdocument) takegroupof(fd, st);
    } else {
        fd = openin(in.fd, entry, O_RDWR | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0 && errno == ELOOP) return err::toomanyfiles;  // never written through a link
        if (fd < 0) return errorcode(errno);
    }
    if (struct stat now {}; !keepregular(fd, now)) return err::toomanyfiles;
    if (::ftruncate(fd, static_cast<off_t>(f.letgolength)) != 0) {
        int e = errno;
        ::close(fd);
        return errorcode(e);
    }
    f.fd = fd;
    f.detached = false;
    f.writable = true;
    if (f.held) ::flock(fd, LOCK_EX | LOCK_NB);
    return err::none;
}

int posixdrives::reopenforwriting(openfile& f) {
    if (f.detached) return reattach(f);
    // The open file itself, by its descriptor: whatever has become of its name since, only
    // the file opened before takes the write.
    int fd = openagain(f.fd, O_RDWR | O_NONBLOCK);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // The write-protected screen comes next: nothing may hold the disk while the user
        // replaces it.
        struct stat st {};
        if (::fstat(f.fd, &st) == 0) f.letgolength = static_cast<std::uint64_t>(st.st_size);
        ::close(f.fd);
        f.fd = -1;
        f.detached = true;
        return err::writeprotect;
    }
    if (fd < 0) return errorcode(errno);
    if (struct stat now {}; !keepregular(fd, now)) return err::writeprotect;
    // The hold belongs to the open file it was taken on: it goes with the old one and is
    // taken again on the new.
    ::close(f.fd);
    f.fd = fd;
    f.writable = true;
    if (f.held) ::flock(fd, LOCK_EX | LOCK_NB);
    return err::none;
}

int posixdrives::create(const dosname& name, int& handle) {
    if (driveslot(name.drive) < 0 || !creatablepath(name)) return err::toomanyfiles;
    heldfolder in;
    int code = walk(name, in);
    if (code != err::none) return code == err::filenotfound ? err::toomanyfiles : code;
    int folder = in.fd;  // the folder the file is made in
    // An entry that stands for the name under any case, of any kind, is in the way: a DOS
    // directory cannot hold the name twice.
    std::string entry;
    code = lookup(folder, ownpart(name), entry);
    if (code == err::none) return err::toomanyfiles;
    if (code != err::filenotfound) return code;
    // A new file may be read and written by whom the document may: a copy grants no more
    // than what it is made from. The umask takes its part as the file is made.
    mode_t mode = 0666;
    struct stat st {};
    bool fromdocument = false;
    if (openfile* document = file(lastread); document != nullptr && ::fstat(document->fd, &st) == 0) {
        mode = st.st_mode & 0666;
        fromdocument = true;
    }
    int fd = openin(folder, ownpart(name), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd < 0) return createcode(errno);
    if (fromdocument) takegroupof(fd, st);
    if (int given = givehandle(fd, true, name, handle)) return given;
    // The file made holds the name while the copy is written beside it.
    openfile& f = files[handle];
    f.madenew = true;
    writebeside(f, folder, ownpart(name));
    return err::none;
}

int posixdrives::length(int handle, std::uint64_t& bytes) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (f->detached) {
        if (int code = reattach(*f)) return code;
    }
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return errorcode(errno);
    bytes = static_cast<std::uint64_t>(st.st_size);
    return err::none;
}

int posixdrives::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (f->detached) {
        if (int code = reattach(*f)) return code;
    }
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::uint64_t at = blockoffset(first);
    std::size_t done = 0;
    if (int e = readall(f->fd, buffer, want, at, UINT64_MAX, done)) return errorcode(e);
    // A document that ends before the length it had when it was opened has lost bytes
    // since: what would be read is no longer the document that was opened.
    if (f->document && done < want && at + done < f->openedlength) return err::mediaerror;
    std::memset(buffer + done, 0, want - done);  // past the end of the file: zero bytes
    return err::none;
}

int posixdrives::writeblocks(int handle, std::uint32_t first, int count,
                             const std::uint8_t* buffer) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (!f->writable) {
        if (int code = reopenforwriting(*f)) return code;
    }
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::uint64_t at = blockoffset(first);
    if (int e = writeall(f->fd, buffer, want, static_cast<off_t>(at))) return errorcode(e);
    f->written = true;
    return err::none;
}

int posixdrives::close(int handle) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (!f->temporary.empty()) return closebeside(*f);
    if (f->named >= 0) {
        ::close(f->named);
        f->named = -1;
    }
    if (abandoning && !f->document && !f->detached && f->held && (f->written || f->madenew))
        removenamed(*f);
    int fd = f->fd;
    f->fd = -1;
    if (handle == lastread) lastread = -1;
    if (f->detached) {
        f->detached = false;
        return err::none;
    }
    // On Linux the descriptor is gone even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) return errorcode(errno);
    return err::none;
}

int posixdrives::closebeside(openfile& f) {
    int code = err::none;
    // On Linux the descriptor is gone even when close reports EINTR. A copy whose close
    // reports a failure is not known to be whole.
    if (::close(f.fd) != 0 && errno != EINTR) code = errorcode(errno);
    f.fd = -1;
    // Unwritten, the temporary is what the file at the name is: nothing needs to change,
    // whatever the caller found about the file (another program's, or the document).
    bool takesname = code == err::none && !abandoning && f.written && namedas(f.folder, f.entry, f.named);
    if (takesname && ::renameat(f.folder, f.temporary.c_str(), f.folder, f.entry.c_str()) != 0) {
        code = errorcode(errno);
        takesname = false;
    }
    if (!takesname) {
        ::unlinkat(f.folder, f.temporary.c_str(), 0);
        // There was no file of the name before this program made it to hold the name.
        if (abandoning && f.madenew && f.held && namedas(f.folder, f.entry, f.named))
            ::unlinkat(f.folder, f.entry.c_str(), 0);
    }
    ::close(f.named);
    ::close(f.folder);
    f.named = -1;
    f.folder = -1;
    f.temporary.clear();
    return code;
}

void posixdrives::removenamed(openfile& f) {
    heldfolder in;
    std::string entry;
    if (walk(f.name, in) != err::none || lookup(in.fd, ownpart(f.name), entry) != err::none) return;
    if (namedas(in.fd, entry, f.fd)) ::unlinkat(in.fd, entry.c_str(), 0);
}

fileidentity posixdrives::identity(int handle) {
    openfile* f = file(handle);
    struct stat st {};
    if (f == nullptr || f->detached || ::fstat(namedfd(*f), &st) != 0) return {};
    if (f->shownas != fileidentity{}) return f->shownas;
    return identityof(st);
}

int posixdrives::shorten(int handle, std::uint64_t bytes) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (!f->writable) {
        if (int code = reopenforwriting(*f)) return code;
    }
    int r;
    do {
        r = ::ftruncate(f->fd, static_cast<off_t>(bytes));
    } while (r != 0 && errno == EINTR);
    if (r != 0) return errorcode(errno);
    f->written = true;
    return err::none;
}

bool posixdrives::stillnamed(int handle) {
    openfile* f = file(handle);
    if (f == nullptr || f->detached) return true;
    heldfolder in;
    std::string entry;
    struct stat named {}, held {};
    int code = walk(f->name, in);
    if (code == err::none) code = lookup(in.fd, ownpart(f->name), entry);
    if (code == err::filenotfound) return false;
    if (code != err::none || ::fstat(namedfd(*f), &held) != 0) return true;
    if (::fstatat(in.fd, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno != ENOENT;
    return identityof(named) == identityof(held);
}

bool posixdrives::holdalone(int handle) {
    openfile* f = file(handle);
    if (f == nullptr) return true;
    if (f->detached) {
        f->held = true;  // taken when the file is found again
        return true;
    }
    int r;
    do {
        r = ::flock(namedfd(*f), LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        f->held = true;
        return true;
    }
    // A file system without such holds leaves the file to whoever writes it, as before.
    return errno != EWOULDBLOCK;
}
