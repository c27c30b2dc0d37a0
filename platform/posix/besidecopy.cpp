#include "platform/posix/besidecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/blockio.h"

namespace {

// A copy's records end before 8 MB (the last record begins below 8,388,608) and fill up
// its last block.
constexpr std::uint64_t longestcopy = 8388608 + 512;

// parno grows a paragraph by its number, a period and two characters: at most 9 bytes for
// every 7 bytes of the document that a paragraph takes at least (a line end, five blanks and
// a character); stripno only ever takes bytes away.
std::uint64_t mostcopied(std::uint64_t document) {
    if (document >= longestcopy) return longestcopy;
    return std::min(longestcopy, document / 7 * 16 + 16 + 1024);
}

// What a file system takes beyond the bytes of a file: its own blocks for the file's.
constexpr std::uint64_t margin = 65536;

// The bytes of from, from its start, into to; false when they do not all go.
bool copybytes(int from, int to, std::uint64_t length) {
    std::uint64_t done = 0;
    // Where both files lie on one disk that can, the disk copies (or shares) them itself.
    while (done < length) {
        loff_t in = static_cast<loff_t>(done);
        loff_t out = static_cast<loff_t>(done);
        ssize_t k = ::copy_file_range(from, &in, to, &out, length - done, 0);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        done += static_cast<std::uint64_t>(k);
    }
    if (done == length) return true;
    // Else read and written by the descriptors' own positions, which no one else uses.
    if (::lseek(from, static_cast<off_t>(done), SEEK_SET) < 0 ||
        ::lseek(to, static_cast<off_t>(done), SEEK_SET) < 0)
        return false;
    std::uint8_t buffer[65536];
    while (done < length) {
        std::size_t got = 0;
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, length - done));
        if (readonce(from, buffer, want, got) != 0 || got == 0) return false;
        if (writeall(to, buffer, got, -1) != 0) return false;
        done += got;
    }
    return true;
}

}  // namespace

bool roombeside(int folder, std::uint64_t earlier, std::uint64_t document) {
    struct statvfs v {};
    if (::fstatvfs(folder, &v) != 0) return false;
    std::uint64_t free = static_cast<std::uint64_t>(v.f_bavail) * static_cast<std::uint64_t>(v.f_frsize);
    return free >= std::max(earlier, mostcopied(document)) + margin;
}

int mirrorbeside(int folder, int named, temporarynames& names, std::string& temporary) {
    struct stat st {};
    if (::fstat(named, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        const char* name = names.next();
        temporary = name;
        do {
            fd = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) return -1;
    struct stat made {};
    bool same = ::fstat(fd, &made) == 0;
    // The owner and group first: a change of owner takes the set-ID bits away.
    if (same && (made.st_uid != st.st_uid || made.st_gid != st.st_gid))
        same = ::fchown(fd, st.st_uid, st.st_gid) == 0;
    if (same) same = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (same) same = copybytes(named, fd, static_cast<std::uint64_t>(st.st_size));
    if (!same) {
        ::unlinkat(folder, temporary.c_str(), 0);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool namedas(int folder, const std::string& entry, int fd) {
    struct stat named {}, held {};
    if (::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (::fstat(fd, &held) != 0) return false;
    return identityof(named) == identityof(held);
}
