#include "platform/posix/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "base/failurecodes.h"
#include "platform/dosnames.h"
#include "platform/posix/errors.h"

namespace {

// Drive 0 is the current drive; A to D are all the working directory.
bool namesdrive(char drive) {
    char d = dosupper(drive);
    return d == 0 || (d >= 'A' && d <= 'D');
}

int openin(int folder, const std::string& name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::uint64_t blockoffset(std::uint32_t first) {
    return static_cast<std::uint64_t>(first) * doc::blocksize;
}

}  // namespace

posixdrives::posixdrives(const std::string& directory) {
    folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) foldercode = errorcode(errno);
}

posixdrives::~posixdrives() {
    for (auto& f : files)
        if (f.fd >= 0) ::close(f.fd);
    if (folder >= 0) ::close(folder);
}

int posixdrives::lookup(const dosname& name, std::string& found) {
    if (folder < 0) return foldercode;
    int fd = openin(folder, ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return errorcode(errno);
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        int e = errno;
        ::close(fd);
        return errorcode(e);
    }
    // The name as given wins; among entries that differ from it only in case the first in
    // byte order wins, so that the choice never depends on the directory's order.
    std::string exact = hostname(name);
    bool any = false;
    int code = err::none;
    for (;;) {
        errno = 0;
        dirent* e = ::readdir(dir);
        if (e == nullptr) {
            if (errno != 0) code = errorcode(errno);
            break;
        }
        std::string entry = e->d_name;
        if (!entrymatches(entry, name)) continue;
        if (entry == exact) {
            found = entry;
            any = true;
            break;
        }
        if (!any || entry < found) found = entry;
        any = true;
    }
    ::closedir(dir);
    if (code != err::none) return code;
    return any ? err::none : err::filenotfound;
}

int posixdrives::keep(int fd, bool writable, int& handle) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].fd < 0) {
            files[i] = {fd, writable};
            handle = static_cast<int>(i);
            return err::none;
        }
    }
    try {
        files.push_back({fd, writable});
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return err::outofmemory;
    }
    handle = static_cast<int>(files.size() - 1);
    return err::none;
}

posixdrives::openfile* posixdrives::file(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= files.size()) return nullptr;
    openfile& f = files[static_cast<std::size_t>(handle)];
    return f.fd < 0 ? nullptr : &f;
}

int posixdrives::openexisting(const dosname& name, bool forwriting, int& handle) {
    if (!namesdrive(name.drive)) return err::filenotfound;
    std::string entry;
    if (int code = lookup(name, entry)) return code;

    // Only a regular file is a document. A FIFO or a device must never be opened in a way
    // that waits, hence O_NONBLOCK, and the type is checked again on the open file. A
    // symbolic link is followed: it opens the file itself, whose identity then tells it.
    struct stat st {};
    if (::fstatat(folder, entry.c_str(), &st, 0) != 0) return errorcode(errno);
    if (!S_ISREG(st.st_mode)) return err::filenotfound;
    bool writable = forwriting;
    int fd = openin(folder, entry, (forwriting ? O_RDWR : O_RDONLY) | O_NONBLOCK);
    if (fd < 0 && forwriting && (errno == EACCES || errno == EROFS)) {
        // A write-protected document still opens; a write to it then fails with 70.
        writable = false;
        fd = openin(folder, entry, O_RDONLY | O_NONBLOCK);
    }
    // A file that cannot even be read is no document of this user: it is not there for
    // the program, as a folder is not, rather than a write-protected disk to try again.
    if (fd < 0) return errno == EACCES || errno == EPERM ? err::filenotfound : errorcode(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return err::filenotfound;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return keep(fd, writable, handle);
}

int posixdrives::create(const dosname& name, int& handle) {
    if (!namesdrive(name.drive) || !creatable(name)) return err::toomanyfiles;
    if (folder < 0) return foldercode == err::filenotfound ? err::toomanyfiles : foldercode;
    // An entry that stands for the name under any case, of any kind, is in the way: a DOS
    // directory cannot hold the name twice.
    std::string entry;
    int code = lookup(name, entry);
    if (code == err::none) return err::toomanyfiles;
    if (code != err::filenotfound) return code;
    int fd = openin(folder, hostname(name), O_RDWR | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        code = errorcode(errno);
        return code == err::filenotfound ? err::toomanyfiles : code;
    }
    return keep(fd, true, handle);
}

int posixdrives::length(int handle, std::uint64_t& bytes) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return errorcode(errno);
    bytes = static_cast<std::uint64_t>(st.st_size);
    return err::none;
}

int posixdrives::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::uint64_t at = blockoffset(first);
    std::size_t done = 0;
    while (done < want) {
        ssize_t k = ::pread(f->fd, buffer + done, want - done, static_cast<off_t>(at + done));
        if (k < 0) {
            if (errno == EINTR) continue;
            return errorcode(errno);
        }
        if (k == 0) break;  // the end of the file: the rest reads as zero bytes
        done += static_cast<std::size_t>(k);
    }
    std::memset(buffer + done, 0, want - done);
    return err::none;
}

int posixdrives::writeblocks(int handle, std::uint32_t first, int count,
                             const std::uint8_t* buffer) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    if (!f->writable) return err::writeprotect;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::uint64_t at = blockoffset(first);
    std::size_t done = 0;
    while (done < want) {
        ssize_t k = ::pwrite(f->fd, buffer + done, want - done, static_cast<off_t>(at + done));
        if (k < 0) {
            if (errno == EINTR) continue;
            return errorcode(errno);
        }
        if (k == 0) return err::diskfull;  // nothing more goes onto the disk
        done += static_cast<std::size_t>(k);
    }
    return err::none;
}

int posixdrives::close(int handle) {
    openfile* f = file(handle);
    if (f == nullptr) return err::mediaerror;
    int fd = f->fd;
    f->fd = -1;
    // On Linux the descriptor is gone even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) return errorcode(errno);
    return err::none;
}

fileidentity posixdrives::identity(int handle) {
    openfile* f = file(handle);
    struct stat st {};
    if (f == nullptr || ::fstat(f->fd, &st) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}
