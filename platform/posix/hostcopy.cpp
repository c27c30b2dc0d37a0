#include "platform/posix/hostcopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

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

// Not inlined: its buffer would take a frame of the stack at every document's opening.
[[gnu::noinline]] documentfault keepstandardinput(hostdocument& d, std::uint64_t most) {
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
        if (S_ISREG(st.st_mode)) d.mode = st.st_mode & 0666;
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
    d.mode = st.st_mode & 0666;
    return {};
}

void closedocument(hostdocument& d) {
    if (d.ours && d.fd >= 0) ::close(d.fd);
    d = hostdocument{};
}

int streamdescriptor(const std::string& name) {
    if (name == "-" || name == "/dev/stdout") return 1;
    if (name == "/dev/stderr") return 2;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        std::string p = prefix;
        if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) continue;
        std::string digits = name.substr(p.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stoi(digits);
    }
    return -1;
}

std::string placeofname(const std::string& name, folderplace& last) {
    std::string folder = folderof(name);
    if (last.place.empty() || folder != last.folder) {
        char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
        if (real == nullptr) return name;
        last.folder = folder;
        last.place = real;
        std::free(real);
        if (last.place == "/") last.place.clear();
        last.place += "/";
    }
    return last.place + ownname(name);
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

namedfile namefile(const std::string& given, const std::string& path, bool follow,
                   folderplace& last) {
    namedfile f{given, placeofname(path, last), {}};
    struct stat st {};
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0) f.identity = identityof(st);
    return f;
}

namespace {

bool known(const fileidentity& i) { return i.device != 0 || i.inode != 0; }

}  // namespace

namespace {

// A place's folder, up to and with its last '/' (empty when it has none), and its own name.
std::pair<std::string_view, std::string_view> folderandname(const std::string& place) {
    std::size_t slash = place.rfind('/');
    std::string_view whole(place);
    if (slash == std::string::npos) return {{}, whole};
    return {whole.substr(0, slash + 1), whole.substr(slash + 1)};
}

}  // namespace

bool namedfiles::splitplace(const std::string& place, std::uint32_t& folder,
                            std::string_view& name) const {
    auto [path, own] = folderandname(place);
    name = own;
    folder = UINT32_MAX;
    if (path.empty()) return true;
    auto f = folderindex.find(std::string(path));
    if (f == folderindex.end()) return false;
    folder = f->second;
    return true;
}

std::size_t namedfiles::placehash(std::uint32_t folder, std::string_view name) {
    return std::hash<std::string_view>()(name) * 31 + folder;
}

std::size_t namedfiles::identityhash(const fileidentity& i) {
    return std::hash<std::uint64_t>()(i.inode * 1000003u ^ i.device);
}

void namedfiles::insert(std::vector<std::uint32_t>& slots, std::size_t hash, std::uint32_t at) {
    std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = at + 1;
}

bool namedfiles::hasplace(const entry& e) { return e.namelength != 0 || e.folder != UINT32_MAX; }

void namedfiles::grow(std::vector<std::uint32_t>& slots, bool place) {
    // Made anew from the entries, so that a slot left by an identity given anew goes.
    std::vector<std::uint32_t>(std::max<std::size_t>(16, slots.size() * 2), 0).swap(slots);
    std::size_t& filled = place ? placed : identified;
    filled = 0;
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const entry& e = entries[at];
        if (place ? !hasplace(e) : !known(e.identity)) continue;
        insert(slots, place ? placehash(e.folder, nameof(e)) : identityhash(e.identity),
               static_cast<std::uint32_t>(at));
        ++filled;
    }
}

void namedfiles::reserve(std::size_t files) { entries.reserve(files); }

void namedfiles::index(std::vector<std::uint32_t>& slots, std::size_t& filled, std::size_t hash,
                       std::uint32_t at) {
    if (2 * (filled + 1) <= slots.size()) {
        insert(slots, hash, at);
        ++filled;
    } else {
        grow(slots, &slots == &byplace);  // the entry at is one of those it takes
    }
}

void namedfiles::add(const namedfile& f, const std::string& owner) {
    entry e{UINT32_MAX, static_cast<std::uint32_t>(names.size()), 0, &owner, f.identity};
    if (!f.place.empty()) {
        auto [path, name] = folderandname(f.place);
        if (!path.empty()) {
            auto next = static_cast<std::uint32_t>(folderindex.size());
            e.folder = folderindex.try_emplace(std::string(path), next).first->second;
        }
        e.namelength = static_cast<std::uint32_t>(name.size());
        names.append(name);
    }
    auto at = static_cast<std::uint32_t>(entries.size());
    entries.push_back(e);
    if (!f.place.empty()) index(byplace, placed, placehash(e.folder, nameof(e)), at);
    if (known(f.identity)) index(byidentity, identified, identityhash(e.identity), at);
}

const std::string* namedfiles::find(const namedfile& f, std::size_t skip) const {
    const entry* first = nullptr;
    auto consider = [&](const entry& e) {
        auto number = static_cast<std::size_t>(&e - entries.data());
        if (number != skip && (first == nullptr || &e < first)) first = &e;
    };
    std::uint32_t folder = 0;
    std::string_view name;
    if (!f.place.empty() && !byplace.empty() && splitplace(f.place, folder, name)) {
        std::size_t mask = byplace.size() - 1;
        for (std::size_t i = placehash(folder, name) & mask; byplace[i] != 0; i = (i + 1) & mask) {
            const entry& e = entries[byplace[i] - 1];
            if (e.folder == folder && nameof(e) == name) consider(e);
        }
    }
    if (known(f.identity) && !byidentity.empty()) {
        std::size_t mask = byidentity.size() - 1;
        for (std::size_t i = identityhash(f.identity) & mask; byidentity[i] != 0; i = (i + 1) & mask) {
            const entry& e = entries[byidentity[i] - 1];
            if (e.identity == f.identity) consider(e);
        }
    }
    return first == nullptr ? nullptr : first->owner;
}

void namedfiles::identify(std::size_t number, const fileidentity& identity) {
    if (number >= entries.size() || !known(identity)) return;
    entry& e = entries[number];
    if (e.identity == identity) return;
    // A slot of the identity it had before still leads here, and is passed over there.
    e.identity = identity;
    index(byidentity, identified, identityhash(identity), static_cast<std::uint32_t>(number));
}

namespace {

// Opens the regular file path without following a link and holds it as the interactive run
// holds its copy, making sure that the file held is still the one the name stands for.
// 0 with fd and st, EWOULDBLOCK when another run holds it, ELOOP for a link, or the errno.
int holdearlier(const std::string& path, int& fd, struct stat& st) {
    for (int tries = 0; tries < 5; ++tries) {
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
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
        if (S_ISLNK(now.st_mode)) return ELOOP;
        if (!S_ISREG(now.st_mode)) return EISDIR;
    }
    return EWOULDBLOCK;
}

placefault heldfault(int e) {
    if (e == EWOULDBLOCK) return {placefault::inuse, 0};
    if (e == ELOOP) return {placefault::link, 0};
    if (e == EISDIR) return {placefault::folder, 0};
    return {placefault::notopened, e};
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

}  // namespace

placefault placecopy(const std::string& copy, const fileidentity& document, mode_t documentmode,
                     bool keep, copyplace& p) {
    p = copyplace{};
    p.target = copy;
    struct stat st {};
    if (int fd = streamdescriptor(copy); fd >= 0) {
        if (::fstat(fd, &st) != 0) return {placefault::notopened, errno};
        if (S_ISREG(st.st_mode) && identityof(st) == document) return {placefault::isdocument, 0};
        p.fd = fd;
        p.stream = true;
        p.identity = identityof(st);
        return {};
    }
    bool exists = ::lstat(copy.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        struct stat to {};
        if (::stat(copy.c_str(), &to) == 0 && S_ISREG(to.st_mode) && identityof(to) == document)
            return {placefault::isdocument, 0};
        return {placefault::link, 0};
    }
    if (exists && S_ISREG(st.st_mode) && identityof(st) == document) return {placefault::isdocument, 0};
    if (exists && S_ISDIR(st.st_mode)) return {placefault::folder, 0};
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a FIFO: written straight, never replaced.
        p.fd = openunbroken(copy.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (p.fd < 0) return {errno == ELOOP ? placefault::link : placefault::notopened, errno};
        if (::fstat(p.fd, &st) == 0) p.identity = identityof(st);
        return {};
    }
    if (exists && keep) return {placefault::kept, 0};
    struct stat earlier {};
    if (exists) {
        if (int e = holdearlier(copy, p.earlier, earlier); e != 0 && e != ENOENT) return heldfault(e);
    }
    // Made with the earlier copy's bits, the group's no more than the others' until the
    // group is known to be the earlier one's: mostly nothing is left to change.
    mode_t mode = p.earlier >= 0 ? othergroup(earlier.st_mode & 0777) : documentmode & 0666;
    p.fd = createtemporary(folderof(copy), mode, p.temporary);
    if (p.fd < 0) {
        int e = errno;
        abandoncopy(p);
        return {placefault::notopened, e};
    }
    if (::fstat(p.fd, &st) == 0) {
        p.identity = identityof(st);
        if (p.earlier >= 0) takemodeof(p.fd, st, earlier);
    }
    return {};
}

placefault finishcopy(copyplace& p, bool keep) {
    placefault f;
    if (p.temporary.empty()) return f;
    int e = renametemporary(p.temporary, p.target, p.earlier >= 0);
    if (e == EEXIST && p.earlier < 0) {
        // A file of the copy's name has come while the copy was made.
        if (keep) {
            f = {placefault::kept, 0};
        } else {
            struct stat st {};
            int h = holdearlier(p.target, p.earlier, st);
            f = h == 0 ? placefault{} : heldfault(h);
            if (h == 0) e = renametemporary(p.temporary, p.target, true);
        }
    }
    if (f.what == placefault::none && e != 0) f = {placefault::notopened, e};
    if (f.what != placefault::none) discardtemporary(p.temporary);
    p.temporary.clear();
    // Let go only now that the new copy has the name: no other run took the earlier one.
    if (p.earlier >= 0) ::close(p.earlier);
    p.earlier = -1;
    return f;
}

void abandoncopy(copyplace& p) {
    if (!p.temporary.empty()) discardtemporary(p.temporary);
    p.temporary.clear();
    if (p.earlier >= 0) ::close(p.earlier);
    p.earlier = -1;
}

int closecopy(copyplace& p) {
    int e = 0;
    // On Linux the descriptor is gone even when close reports EINTR.
    if (p.fd >= 0 && !p.stream && ::close(p.fd) != 0 && errno != EINTR) e = errno;
    p.fd = -1;
    return e;
}
