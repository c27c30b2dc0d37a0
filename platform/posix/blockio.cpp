/*
 * Loops around the host's calls start a call again after EINTR. The readers and writeall hand back
 * errno as their result, while openunbroken leaves it in errno. readall and writeall go on after a
 * short transfer; readonce takes what one call gives.
 */
#include "platform/posix/blockio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int readall(int fd, std::uint8_t* buffer, std::size_t want, std::uint64_t at,
            std::uint64_t limit, std::size_t& done) {
    done = 0;
    while (done < want && at + done < limit) {
        // After 100 of 256 bytes, the next call asks for 156 at position at + 100; the
        // descriptor's own position stays put.
        ssize_t k = ::pread(fd, buffer + done, want - done, static_cast<off_t>(at + done));
        if (k < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (k == 0) break;  // the end of the file
        done += static_cast<std::size_t>(k);
    }
    return 0;
}

int writeall(int fd, const std::uint8_t* buffer, std::size_t want, off_t at) {
    std::size_t done = 0;
    while (done < want) {
        // write moves the descriptor's position itself, but pwrite does not, so done is added to
        // at only there.
        ssize_t k = at < 0 ? ::write(fd, buffer + done, want - done)
                           : ::pwrite(fd, buffer + done, want - done,
                                      at + static_cast<off_t>(done));
        if (k < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Without this, a call that takes nothing would repeat forever.
        if (k == 0) return ENOSPC;  // nothing more goes onto the disk
        done += static_cast<std::size_t>(k);
    }
    return 0;
}

int readonce(int fd, std::uint8_t* buffer, std::size_t want, std::size_t& got) {
    got = 0;
    for (;;) {
        ssize_t k = ::read(fd, buffer, want);
        if (k >= 0) {
            got = static_cast<std::size_t>(k);
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

int openunbroken(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

fileidentity identityof(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}
