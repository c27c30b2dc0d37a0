#include "platform/posix/hostcopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/posix/blockio.h"
#include "platform/posix/temporarycopy.h"

std::string folderof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ownname(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

documentfault keepstandardinput(hostdocument& d, std::uint64_t most) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/parnoXXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return {documentfault::notkept, errno, folderof(pattern)};
    ::unlink(pattern.c_str());
    d.fd = fd;
    d.ours = true;
    std::uint64_t have = 0;
    std::uint8_t buffer[65536];
    while (have < most) {
        std::size_t got = 0;
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, most - have));
        if (int e = readonce(0, buffer, want, got)) return {documentfault::unreadable, e, {}};
        if (got == 0) break;
        if (int e = writeall(fd, buffer, got, -1)) return {documentfault::notkept, e, folderof(pattern)};
        have += got;
    }
    d.size = have;
    return {};
}

}  // namespace

documentfault opendocument(const std::string& path, hostdocument& d, std::uint64_t most) {
    struct stat st {};
    if (path == "-") {
        if (::fstat(0, &st) != 0) return {documentfault::unreadable, errno, {}};
        d.identity = identityof(st);
        if (S_ISDIR(st.st_mode)) return {documentfault::folder, 0, {}};
        if (S_ISREG(st.st_mode) && ::lseek(0, 0, SEEK_CUR) == 0) {
            d.fd = 0;
            d.size = static_cast<std::uint64_t>(st.st_size);
            return {};
        }
        return keepstandardinput(d, most);
    }
    // A FIFO or a device must never be opened in a way that waits.
    int fd = openunbroken(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {documentfault::notopened, errno, {}};
    d.fd = fd;
    d.ours = true;
    if (::fstat(fd, &st) != 0) return {documentfault::unreadable, errno, {}};
    if (S_ISDIR(st.st_mode)) return {documentfault::folder, 0, {}};
    if (!S_ISREG(st.st_mode)) return {documentfault::notregular, 0, {}};
    // O_NONBLOCK stays: it changes nothing for a regular file.
    d.identity = identityof(st);
    d.size = static_cast<std::uint64_t>(st.st_size);
    return {};
}

void closedocument(hostdocument& d) {
    if (d.ours && d.fd >= 0) ::close(d.fd);
    d = hostdocument{};
}

placefault placecopy(const std::string& copy, const fileidentity& document, copyplace& p) {
    p = copyplace{};
    p.target = copy;
    struct stat st {};
    bool exists = copy == "-" ? ::fstat(1, &st) == 0 : ::stat(copy.c_str(), &st) == 0;
    // The copy must not be the document under any name.
    if (exists && S_ISREG(st.st_mode) && identityof(st) == document) return {placefault::isdocument, 0};
    if (exists && copy != "-" && S_ISDIR(st.st_mode)) return {placefault::folder, 0};
    if (copy == "-") {
        p.fd = 1;
        return {};
    }
    if (exists && !S_ISREG(st.st_mode)) {
        p.fd = openunbroken(copy.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (p.fd < 0) return {placefault::notopened, errno};
        return {};
    }
    struct stat link {};
    if (exists && ::lstat(copy.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(copy.c_str(), nullptr)) {
            p.target = real;
            std::free(real);
        }
    }
    p.fd = createtemporary(folderof(p.target), ownname(p.target), p.temporary);
    if (p.fd < 0) return {placefault::notopened, errno};
    return {};
}

int closecopy(copyplace& p) {
    int e = 0;
    // On Linux the descriptor is gone even when close reports EINTR.
    if (p.fd >= 0 && p.fd != 1 && ::close(p.fd) != 0 && errno != EINTR) e = errno;
    p.fd = -1;
    return e;
}
