#include "platform/posix/samefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/posix/blockio.h"
#include "platform/posix/hostcopy.h"

namespace {

// The one character at t[i] (its length in n), or -1 for a byte that begins none.
long utf8at(std::string_view t, std::size_t i, std::size_t& n) {
    auto b = static_cast<unsigned char>(t[i]);
    n = 1;
    if (b < 0x80) return b;
    std::size_t more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    if (more == 0 || more >= t.size() - i) return -1;
    long c = b & (0x3F >> more);
    for (std::size_t k = 1; k <= more; ++k) {
        auto f = static_cast<unsigned char>(t[i + k]);
        if ((f & 0xC0) != 0x80) return -1;
        c = c << 6 | (f & 0x3F);
    }
    n = more + 1;
    return c;
}

void utf8put(std::string& to, long c) {
    auto put = [&](long v) { to += static_cast<char>(v); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// Where the name lies, its folder's links resolved; empty when the folder is not there.
std::string resolved(const std::string& path) {
    std::string folder = folderof(path);
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string r = real;
    std::free(real);
    if (r != "/") r += "/";
    return r + ownname(path);
}

std::vector<std::string_view> parts(std::string_view path) {
    std::vector<std::string_view> p;
    for (std::size_t from = 0; from < path.size();) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > from) p.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    return p;
}

// A host path's own name, after its last slash.
std::string_view ownpart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

char asciilower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The letters beyond ASCII are folded as the C.UTF-8 locale folds them; it is loaded only
// for a name that has such a letter. Made once and never freed: null when there is none.
locale_t utf8locale() {
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return utf8;
}

constexpr long overlaymagic = 0x794c7630;

bool onoverlay(const std::string& path) {
    struct statfs fs {};
    return ::statfs(path.c_str(), &fs) == 0 && fs.f_type == overlaymagic;
}

bool sametimes(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The overlay's view of a file of its lower (or upper) layer: another device, the same
// inode number, size and times, and one of the two seen through an overlay.
bool overlaid(const std::string& a, const struct stat& sa, const std::string& b,
              const struct stat& sb) {
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode)) return false;
    if (sa.st_ino != sb.st_ino || sa.st_size != sb.st_size) return false;
    if (!sametimes(sa.st_mtim, sb.st_mtim) || !sametimes(sa.st_ctim, sb.st_ctim)) return false;
    return onoverlay(a) || onoverlay(b);
}

}  // namespace

std::string foldedcase(const std::string& name) {
    std::string f;
    f.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        std::size_t n = 1;
        long c = utf8at(name, i, n);
        if (c < 0) {
            f += name[i];
        } else if (c < 0x80) {
            f += asciilower(static_cast<char>(c));
        } else if (locale_t utf8 = utf8locale(); utf8 != static_cast<locale_t>(nullptr)) {
            utf8put(f, static_cast<long>(::towlower_l(static_cast<wint_t>(c), utf8)));
        } else {
            f.append(name, i, n);
        }
        i += n;
    }
    return f;
}

bool samefolded(std::string_view a, std::string_view b) {
    auto ascii = [](std::string_view t) {
        for (char c : t)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        return true;
    };
    if (!ascii(a) || !ascii(b)) return foldedcase(std::string(a)) == foldedcase(std::string(b));
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciilower(a[i]) != asciilower(b[i])) return false;
    return true;
}

// A folder that holds them as two entries folds no case, nor does one that finds only one
// of them.
bool caseanswers::foldscase(const std::string& folder, std::string_view x, std::string_view y) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    const std::string key = std::to_string(st.st_dev) + ":" + folder;
    if (auto at = known.find(key); at != known.end()) {
        ::close(fd);
        return at->second;
    }
    bool both = ::fstatat(fd, std::string(x).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                ::fstatat(fd, std::string(y).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!both) {
        ::close(fd);
        known.emplace(key, false);
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return true;  // both found, the listing not read: taken as one, the safe answer
    }
    bool sawx = false, sawy = false;
    while (dirent* e = ::readdir(dir)) {
        std::string_view n = e->d_name;
        sawx = sawx || n == x;
        sawy = sawy || n == y;
    }
    ::closedir(dir);
    bool folds = !(sawx && sawy);
    known.emplace(key, folds);
    return folds;
}

bool maybeonefile(const std::string& a, const struct stat& sa, const std::string& b,
                  const struct stat& sb, caseanswers& answers) {
    if (identityof(sa) == identityof(sb)) return true;
    if (sa.st_dev != sb.st_dev) return overlaid(a, sa, b, sb);
    if ((sa.st_mode & S_IFMT) != (sb.st_mode & S_IFMT)) return false;
    // Own names that differ otherwise than in case are two entries, wherever they lie.
    if (!samefolded(ownpart(a), ownpart(b))) return false;
    std::string ra = resolved(a), rb = resolved(b);
    if (ra.empty() || rb.empty() || foldedcase(ra) != foldedcase(rb)) return false;
    if (ra == rb) return true;  // one place: the file there changed between the looks
    std::vector<std::string_view> pa = parts(ra), pb = parts(rb);
    if (pa.size() != pb.size()) return false;
    // Each part that differs in case must be one entry of the folder that holds it.
    std::string folder = "/";
    for (std::size_t i = 0; i < pa.size(); ++i) {
        if (pa[i] != pb[i] && !answers.foldscase(folder, pa[i], pb[i])) return false;
        folder.append(pa[i]);
        folder += '/';
    }
    return true;
}
