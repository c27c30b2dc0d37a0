#include "platform/posix/hostcopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/posix/blockio.h"
#include "platform/posix/errors.h"

hostresult failed(hostresult::kind what, int error, std::string keptin) {
    return {what, errorwords(error), std::move(keptin), 0};
}

std::string folderof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ownname(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// Not inlined: its buffer would take a frame of the stack at every document's opening.
[[gnu::noinline]] hostresult keepstandardinput(hostdocument& d, std::uint64_t most) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/parnoXXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        int e = errno;
        return failed(hostresult::notkept, e, folderof(pattern));
    }
    ::unlink(pattern.c_str());
    d.fd = fd;
    d.ours = true;
    std::uint64_t have = 0;
    std::uint8_t buffer[65536];
    while (have < most) {
        std::size_t got = 0;
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, most - have));
        if (int e = readonce(0, buffer, want, got)) return failed(hostresult::unreadable, e);
        if (got == 0) break;
        if (int e = writeall(fd, buffer, got, -1)) return failed(hostresult::notkept, e, folderof(pattern));
        have += got;
    }
    d.size = have;
    return {};
}

}  // namespace

hostresult opendocument(const std::string& path, hostdocument& d, std::uint64_t most) {
    struct stat st {};
    if (path == "-") {
        if (::fstat(0, &st) != 0) return failed(hostresult::unreadable, errno);
        d.identity = identityof(st);
        if (S_ISDIR(st.st_mode)) return {hostresult::folder};
        if (S_ISREG(st.st_mode)) {
            d.mode = st.st_mode & 0666;
            d.group = st.st_gid;
            d.status = st;
        }
        if (S_ISREG(st.st_mode) && ::lseek(0, 0, SEEK_CUR) == 0) {
            d.fd = 0;
            d.size = static_cast<std::uint64_t>(st.st_size);
            return {};
        }
        return keepstandardinput(d, most);
    }
    // A FIFO or a device must never be opened in a way that waits.
    int fd = openunbroken(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        // A socket or a device that opens no file: what it is, not why the open failed.
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            return {hostresult::notregular};
        return failed(hostresult::notopened, e);
    }
    d.fd = fd;
    d.ours = true;
    if (::fstat(fd, &st) != 0) return failed(hostresult::unreadable, errno);
    if (S_ISDIR(st.st_mode)) return {hostresult::folder};
    if (!S_ISREG(st.st_mode)) return {hostresult::notregular};
    // O_NONBLOCK stays: it changes nothing for a regular file.
    d.identity = identityof(st);
    d.size = static_cast<std::uint64_t>(st.st_size);
    d.mode = st.st_mode & 0666;
    d.group = st.st_gid;
    d.status = st;
    return {};
}

void closedocument(hostdocument& d) {
    if (d.ours && d.fd >= 0) ::close(d.fd);
    d = hostdocument{};
}

int streamdescriptor(const std::string& name) {
    // Most names are no stream's: told by their first character.
    if (name.empty() || (name[0] != '-' && name[0] != '/')) return -1;
    if (name == "-" || name == "/dev/stdout") return 1;
    if (name == "/dev/stderr") return 2;
    const std::string_view whole = name;
    for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (whole.size() <= prefix.size() || whole.substr(0, prefix.size()) != prefix) continue;
        std::string_view digits = whole.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) return -1;
        int fd = 0;
        for (char c : digits) fd = fd * 10 + (c - '0');
        return fd;
    }
    return -1;
}

bool isstandardoutput(const std::string& name) {
    int fd = streamdescriptor(name);
    if (fd == 1) return true;
    struct stat out {}, st {};
    if (::fstat(1, &out) != 0) return false;
    if (fd >= 0) return ::fstat(fd, &st) == 0 && identityof(st) == identityof(out);
    return ::stat(name.c_str(), &st) == 0 && identityof(st) == identityof(out);
}

void keepstandardstreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Opened the other way round from the stream's use: a read of standard input or a
        // write on the others then fails with EBADF.
        int null = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

namespace {

// Opens the regular file path without following a link and holds it as the interactive run
// holds its copy, making sure that the file held is still the one the name stands for.
// 0 with fd and st, EWOULDBLOCK when another run holds it, ELOOP for a link, or the errno.
int holdearlier(const std::string& path, int& fd, struct stat& st) {
    // What is no regular file is never opened: a FIFO or a device is not to be reached.
    auto notregular = [&](const struct stat& now) {
        if (S_ISLNK(now.st_mode)) return ELOOP;
        return S_ISDIR(now.st_mode) ? EISDIR : ENXIO;
    };
    for (int tries = 0; tries < 5; ++tries) {
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        struct stat first {};
        if (::lstat(path.c_str(), &first) != 0) return errno;
        if (!S_ISREG(first.st_mode)) return notregular(first);
        fd = openunbroken(path.c_str(), O_RDONLY | flags);
        if (fd < 0 && errno == EACCES) fd = openunbroken(path.c_str(), O_WRONLY | flags);
        if (fd < 0) return errno;
        struct stat now {};
        int r = -1;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            do {
                r = ::flock(fd, LOCK_EX | LOCK_NB);
            } while (r != 0 && errno == EINTR);
            // A file system without such holds leaves the file to whoever writes it.
            if (r != 0 && errno == EWOULDBLOCK) {
                ::close(fd);
                fd = -1;
                return EWOULDBLOCK;
            }
            if (::lstat(path.c_str(), &now) == 0 && identityof(now) == identityof(st)) return 0;
        }
        ::close(fd);
        fd = -1;
        // Replaced or removed between the look and the hold: looked at again.
        if (::lstat(path.c_str(), &now) != 0) return errno;
        if (!S_ISREG(now.st_mode)) return notregular(now);
    }
    return EWOULDBLOCK;
}

hostresult heldfault(int e) {
    if (e == EWOULDBLOCK) return {hostresult::inuse};
    if (e == ELOOP) return {hostresult::linked};
    if (e == EISDIR) return {hostresult::folder};
    if (e == ENXIO) return {hostresult::notregular};
    return failed(hostresult::notopened, e);
}

// The new copy (now as st tells it) takes what the earlier one had: its owner and group
// where the user may set them, then its permission bits (not the set-ID ones, which no
// copy of a document needs). When the group cannot be kept the file is in a group of the
// user's, whose members were others to the earlier copy: the group gets no more than the
// others had. Only what differs is changed.
mode_t othergroup(mode_t mode) { return (mode & 0707) | (mode & 070 & (mode & 07) << 3); }

void takemodeof(int fd, struct stat& st, const struct stat& earlier) {
    mode_t mode = earlier.st_mode & 0777;
    if (st.st_uid != earlier.st_uid || st.st_gid != earlier.st_gid) {
        if (::fchown(fd, earlier.st_uid, earlier.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) != 0)
            mode = othergroup(mode);
    }
    if ((st.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

// A new copy (now as st tells it) takes the document's group where the user may give it;
// else the group, whose members may be others to the document, gets no more than the
// others may do with it.
void takegroupof(int fd, const struct stat& st, const hostdocument& document) {
    if (document.group == static_cast<gid_t>(-1) || st.st_gid == document.group) return;
    if (::fchown(fd, static_cast<uid_t>(-1), document.group) == 0) return;
    mode_t bits = st.st_mode & 0777;
    mode_t fewer = (bits & 0707) | (bits & 070 & (document.mode & 07) << 3);
    if (fewer != bits) ::fchmod(fd, fewer);
}

}  // namespace

hostresult placecopy(const std::string& copy, const hostdocument& document, bool keepexisting,
                     temporarynames& names, copyplace& p) {
    const fileidentity& documentid = document.identity;
    p = copyplace{};
    p.target = copy;
    struct stat st {};
    if (int fd = streamdescriptor(copy); fd >= 0) {
        if (::fstat(fd, &st) != 0) return failed(hostresult::notopened, errno);
        if (S_ISREG(st.st_mode) && identityof(st) == documentid) return {hostresult::isdocument};
        p.fd = fd;
        p.stream = true;
        p.identity = identityof(st);
        return {};
    }
    bool exists = ::lstat(copy.c_str(), &st) == 0;
    return placecopy(copy, exists ? &st : nullptr, document, keepexisting, names, p);
}

hostresult placecopy(const std::string& copy, const struct stat* looked, const hostdocument& document,
                     bool keepexisting, temporarynames& names, copyplace& p) {
    const fileidentity& documentid = document.identity;
    const mode_t documentmode = document.mode;
    p = copyplace{};
    p.target = copy;
    struct stat st {};
    bool exists = looked != nullptr;
    if (exists) st = *looked;
    if (exists && S_ISLNK(st.st_mode)) {
        struct stat to {};
        if (::stat(copy.c_str(), &to) == 0 && S_ISREG(to.st_mode) && identityof(to) == documentid)
            return {hostresult::isdocument};
        if (keepexisting) return {hostresult::kept};
        return {hostresult::linked};
    }
    if (exists && S_ISREG(st.st_mode) && identityof(st) == documentid) return {hostresult::isdocument};
    // Whatever has the name stays: a FIFO or a device is never opened, so that nobody
    // reads the copy through it and no run waits on it.
    if (exists && keepexisting) return {hostresult::kept};
    if (exists && S_ISDIR(st.st_mode)) return {hostresult::folder};
    if (exists && !S_ISREG(st.st_mode)) return {hostresult::notregular};
    struct stat earlier {};
    if (exists) {
        if (int e = holdearlier(copy, p.earlier, earlier); e != 0 && e != ENOENT) return heldfault(e);
    }
    // Made with the earlier copy's bits, the group's no more than the others' until the
    // group is known to be the earlier one's: mostly nothing is left to change.
    mode_t mode = p.earlier >= 0 ? othergroup(earlier.st_mode & 0777) : documentmode & 0666;
    p.fd = createtemporary(folderof(copy), mode, names, p.temporary);
    if (p.fd < 0) {
        int e = errno;
        abandoncopy(p);
        return failed(hostresult::notopened, e);
    }
    if (::fstat(p.fd, &st) == 0) {
        p.identity = identityof(st);
        if (p.earlier >= 0) takemodeof(p.fd, st, earlier);
        else takegroupof(p.fd, st, document);
    }
    return {};
}

hostresult finishcopy(copyplace& p, bool keepexisting, lettinggo& closer) {
    hostresult f;
    if (p.temporary.empty()) return f;
    int e = renametemporary(p.temporary, p.target, p.earlier >= 0);
    if (e == EEXIST && p.earlier < 0) {
        // A file of the copy's name has come while the copy was made.
        if (keepexisting) {
            f = {hostresult::kept};
        } else {
            struct stat st {};
            int h = holdearlier(p.target, p.earlier, st);
            f = h == 0 ? hostresult{} : heldfault(h);
            if (h == 0) e = renametemporary(p.temporary, p.target, true);
        }
    }
    if (f.what == hostresult::done && e != 0) f = failed(hostresult::notopened, e);
    if (f.what != hostresult::done) discardtemporary(p.temporary);
    p.temporary.clear();
    // Let go only now that the new copy has the name: no other run took the earlier one.
    // Replaced, it is freed by the thread that lets go.
    if (p.earlier >= 0) {
        if (f.what == hostresult::done) closer.later(p.earlier);
        else ::close(p.earlier);
    }
    p.earlier = -1;
    return f;
}

void abandoncopy(copyplace& p) {
    if (!p.temporary.empty()) discardtemporary(p.temporary);
    p.temporary.clear();
    if (p.earlier >= 0) ::close(p.earlier);
    p.earlier = -1;
}

hostresult closecopy(copyplace& p) {
    int e = 0;
    // On Linux the descriptor is gone even when close reports EINTR.
    if (p.fd >= 0 && !p.stream && ::close(p.fd) != 0 && errno != EINTR) e = errno;
    p.fd = -1;
    return e == 0 ? hostresult{} : failed(hostresult::notopened, e);
}
