#include "program/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/posix/hostfiles.h"
#include "copy/scanner.h"
#include "copy/copycontext.h"
#include "run/session.h"

namespace {

// --- the copy in hand, removed when a signal ends the program ------------------------------

volatile std::sig_atomic_t temporaryheld = 0;
char temporarypath[PATH_MAX + 32];

extern "C" void ontermination(int signal) {
    if (temporaryheld != 0) ::unlink(temporarypath);
    // The handler was reset on entry: the program now ends by the signal itself, so that the
    // shell learns how it ended.
    std::raise(signal);
}

void catchtermination() {
    struct sigaction a {};
    a.sa_handler = ontermination;
    a.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&a.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &a, nullptr);
}

// Signals wait while the temporary name changes hands.
class signalsheld {
public:
    signalsheld() {
        sigset_t all;
        sigemptyset(&all);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&all, sig);
        sigprocmask(SIG_BLOCK, &all, &before);
    }
    ~signalsheld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
    signalsheld(const signalsheld&) = delete;
    signalsheld& operator=(const signalsheld&) = delete;

private:
    sigset_t before{};
};

// Creates the copy's temporary file beside it (".NAME.1a2b3c"), made as any new file is,
// and holds its name for the signal handler: the descriptor, or -1 with errno.
int createtemporary(const std::string& folder, const std::string& name, std::string& path) {
    static unsigned serial = 0;
    signalsheld held;
    for (int tries = 0; tries < 100; ++tries) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%x%x", static_cast<unsigned>(::getpid()), serial++);
        path = folder + "." + name + suffix;
        if (path.size() >= sizeof temporarypath) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && (errno == EEXIST || errno == EINTR)) continue;
        if (fd >= 0) {
            std::memcpy(temporarypath, path.c_str(), path.size() + 1);
            temporaryheld = 1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// After the temporary name is gone (renamed or removed): a signal that comes between would
// only remove a name that no longer stands for a file.
void releasetemporary() { temporaryheld = 0; }

// --- names -----------------------------------------------------------------------------------

std::string folderof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ownname(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The copy beside the document under the document's own name: the part before its first
// period, then the extension, in upper case. Empty when that part is empty.
std::string copyname(const std::string& document, const std::string& extension) {
    std::string base = ownname(document);
    base = base.substr(0, base.find('.'));
    if (base.empty()) return {};
    return folderof(document) + upcase(base) + "." + extension;
}

// --- one document ----------------------------------------------------------------------------

struct opened {
    int fd = -1;
    bool ours = false;  // closed when the copy is done
    fileidentity identity;
    std::uint64_t size = 0;
};

fileidentity identityof(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void closeopened(opened& o) {
    if (o.ours && o.fd >= 0) ::close(o.fd);
    o = opened{};
}

// A failure of a copy from the shell gives up the document: nobody is there to answer.
struct copyfailed {
    int code;
    int site;
};

class givingup final : public failureroute {
public:
    void fail(int code, int site) override { throw copyfailed{code, site}; }
};

// What one copy gave: the paragraphs numbered or unnumbered and the six-space list, or
// the failure that ended it.
struct copyresult {
    unsigned paragraphs = 0;
    std::vector<int16> sixlist;
    int code = 0;
    int site = -1;
};

class batchrun {
public:
    batchrun(const programinfo& p, const commandline& c) : info(p), line(c) {
        for (const auto& d : c.documents)
            if (d == "-" && c.output.empty()) tostdout = true;
        if (c.output == "-") tostdout = true;
        report = tostdout ? stderr : stdout;
    }

    int run() {
        int status = 0;
        for (const auto& d : line.documents)
            if (!copyone(d)) status = 1;
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) status = 1;
        return status;
    }

private:
    bool fail(const std::string& document, const std::string& cause) {
        std::fprintf(stderr, "%s: %s: %s\n", info.name, document == "-" ? "standard input" : document.c_str(),
                     cause.c_str());
        return false;
    }

    bool opendocument(const std::string& document, opened& in, std::string& cause);
    bool spoolstdin(opened& in, std::string& cause);
    bool copyone(const std::string& document);
    bool scan(opened& in, int out, copyresult& r);
    std::string failuremessage(const copyresult& r, const std::string& copy, int hosterror) const;
    void reportcopy(const std::string& document, const std::string& copy, const copyresult& r);

    const programinfo& info;
    const commandline& line;
    bool tostdout = false;
    FILE* report;
    hostfiles disks;
};

bool batchrun::spoolstdin(opened& in, std::string& cause) {
    // Standard input that cannot be read at block positions is read first into a file of its
    // own, no further than the last byte a record can reach.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/parnoXXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        cause = std::string("cannot keep standard input in ") + folderof(pattern) + ": " + std::strerror(errno);
        return false;
    }
    ::unlink(pattern.c_str());
    in.fd = fd;
    in.ours = true;
    const std::uint64_t most = recordlimit + doc::recordlength;
    std::uint64_t have = 0;
    char buffer[65536];
    while (have < most) {
        ssize_t k = ::read(0, buffer, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, most - have)));
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) {
            cause = std::string("cannot read it: ") + std::strerror(errno);
            return false;
        }
        if (k == 0) break;
        for (ssize_t done = 0; done < k;) {
            ssize_t w = ::write(fd, buffer + done, static_cast<std::size_t>(k - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                cause = std::string("cannot keep standard input in ") + folderof(pattern) + ": " +
                        std::strerror(w < 0 ? errno : ENOSPC);
                return false;
            }
            done += w;
        }
        have += static_cast<std::uint64_t>(k);
    }
    in.size = have;
    return true;
}

bool batchrun::opendocument(const std::string& document, opened& in, std::string& cause) {
    struct stat st {};
    if (document == "-") {
        if (::fstat(0, &st) != 0) {
            cause = std::string("cannot read it: ") + std::strerror(errno);
            return false;
        }
        in.identity = identityof(st);
        if (S_ISDIR(st.st_mode)) {
            cause = "is a folder, not a document";
            return false;
        }
        if (S_ISREG(st.st_mode) && ::lseek(0, 0, SEEK_CUR) == 0) {
            in.fd = 0;
            in.size = static_cast<std::uint64_t>(st.st_size);
            return true;
        }
        return spoolstdin(in, cause);
    }
    // A FIFO or a device must never be opened in a way that waits.
    int fd;
    do {
        fd = ::open(document.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        cause = std::strerror(errno);
        return false;
    }
    in.fd = fd;
    in.ours = true;
    if (::fstat(fd, &st) != 0) {
        cause = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        cause = "is a folder, not a document";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        cause = "is not a regular file";
        return false;
    }
    // O_NONBLOCK stays: it changes nothing for a regular file.
    in.identity = identityof(st);
    in.size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// The copy through the program's rule, as the interactive run makes it: the document as
// record file 1, the copy as record file 2, both of 255-byte records.
bool batchrun::scan(opened& in, int out, copyresult& r) {
    disks.place("DOC", in.fd, false, in.identity, in.size);
    // A copy made under a temporary name is no file that the document could be.
    disks.place("COPY", out, true, {}, 0);
    recordfiles files(disks);
    scanstate scan;
    copycounts counts;
    counts.parnum = line.start;
    givingup route;
    copycontext road{files, scan, counts, info.sites, route};
    r = copyresult{};
    try {
        openrecords(files, recordfile::document, "A:DOC", doc::recordlength);
        openrecords(files, recordfile::copy, "A:COPY", doc::recordlength);
        gatherwrites(files, recordfile::copy);
        scandocument(road, info.rule);
        closeall(files);
        // The counts are 16-bit, as the program's own.
        r.paragraphs = info.numbering
                           ? static_cast<std::uint16_t>(counts.parnum - line.start)
                           : static_cast<std::uint16_t>(counts.parcount - 1);
        for (int i = 1; i < counts.sixnext && i <= sixlistsize; ++i)
            r.sixlist.push_back(counts.sixlist[static_cast<std::size_t>(i)]);
        return true;
    } catch (const copyfailed& f) {
        r.code = f.code;
        r.site = f.site;
    } catch (const failure& f) {
        r.code = f.code;
    } catch (const std::bad_alloc&) {
        r.code = err::outofmemory;
    }
    try {
        closeall(files);
    } catch (const failure&) {
        // The copy is abandoned in any case.
    }
    return false;
}

std::string batchrun::failuremessage(const copyresult& r, const std::string& copy,
                                     int hosterror) const {
    if (hosterror == 0) hosterror = disks.lasterror();
    bool reading = r.site == info.sites.readrecord;
    std::string where = reading ? "cannot read it: " : "cannot write its copy " + copy + ": ";
    if (r.code == err::illegalcall)
        return reading ? "it is longer than the " + std::to_string(recordlimit) +
                             " bytes a document may hold"
                       : "its copy would be longer than the " + std::to_string(recordlimit) +
                             " bytes a document may hold";
    if (r.code == err::outofmemory || r.code == err::outofstringspace)
        return where + "out of memory";
    if (hosterror != 0) return where + std::strerror(hosterror);
    if (r.code == err::diskfull) return where + std::strerror(ENOSPC);
    return where + failuretext(r.code);
}

void batchrun::reportcopy(const std::string& document, const std::string& copy,
                          const copyresult& r) {
    std::string l = document + "\t" + copy + "\t" + std::to_string(r.paragraphs) + "\t";
    if (r.sixlist.empty()) l += "-";
    for (std::size_t i = 0; i < r.sixlist.size(); ++i)
        l += (i > 0 ? "," : "") + std::to_string(r.sixlist[i]);
    l += "\n";
    std::fputs(l.c_str(), report);
}

bool batchrun::copyone(const std::string& document) {
    opened in;
    std::string cause;
    if (!opendocument(document, in, cause)) {
        closeopened(in);
        return fail(document, cause);
    }

    // Where the copy goes: the name asked for, standard output, or beside the document.
    std::string copy = line.output;
    if (copy.empty()) copy = document == "-" ? "-" : copyname(document, line.extension);
    if (copy.empty()) {
        closeopened(in);
        return fail(document, "its name has nothing before its first period to name the copy "
                              "after (give one with --output)");
    }

    // The copy must not be the document under any name.
    struct stat st {};
    bool exists = copy == "-" ? ::fstat(1, &st) == 0 : ::stat(copy.c_str(), &st) == 0;
    if (exists && S_ISREG(st.st_mode) && identityof(st) == in.identity) {
        closeopened(in);
        return fail(document, "the copy " + copy + " would be the document itself");
    }
    if (exists && copy != "-" && S_ISDIR(st.st_mode)) {
        closeopened(in);
        return fail(document, "cannot write its copy " + copy + ": it is a folder");
    }

    // A regular copy is made under a temporary name beside it and takes its own name only
    // when whole; anything else (standard output, a pipe, a device) is written straight.
    int out = -1;
    std::string temporary;
    std::string target = copy;  // the name the temporary copy takes when whole
    if (copy == "-") {
        out = 1;
    } else if (exists && !S_ISREG(st.st_mode)) {
        do {
            out = ::open(copy.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        } while (out < 0 && errno == EINTR);
        if (out < 0) {
            int e = errno;
            closeopened(in);
            return fail(document, "cannot write its copy " + copy + ": " + std::strerror(e));
        }
    } else {
        // A copy named through a symbolic link replaces the file the link stands for, beside
        // it, and the link stays: /dev/stdout redirected to a file is that file, not /dev.
        struct stat link {};
        if (exists && ::lstat(copy.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (char* real = ::realpath(copy.c_str(), nullptr)) {
                target = real;
                std::free(real);
            }
        }
        out = createtemporary(folderof(target), ownname(target), temporary);
        if (out < 0) {
            int e = errno;
            closeopened(in);
            return fail(document, "cannot write its copy " + copy + ": " + std::strerror(e));
        }
    }

    copyresult r;
    bool whole = scan(in, out, r);
    closeopened(in);
    int closeerror = 0;
    if (out != 1 && ::close(out) != 0 && errno != EINTR && whole) {
        closeerror = errno;
        whole = false;
    }
    if (!temporary.empty()) {
        if (whole && ::rename(temporary.c_str(), target.c_str()) != 0) {
            int e = errno;
            ::unlink(temporary.c_str());
            releasetemporary();
            return fail(document, "cannot put its copy in place as " + copy + ": " + std::strerror(e));
        }
        if (!whole) ::unlink(temporary.c_str());
        releasetemporary();
    }
    if (!whole) {
        std::string message = failuremessage(r, copy == "-" ? "on standard output" : copy, closeerror);
        if (temporary.empty() && copy != "-") message += " (written in part)";
        return fail(document, message);
    }
    reportcopy(document, copy, r);
    return true;
}

}  // namespace

int runbatch(const programinfo& info, const commandline& c) {
    catchtermination();
    batchrun b(info, c);
    return b.run();
}
