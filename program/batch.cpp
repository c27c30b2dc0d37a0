#include "program/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/copyname.h"
#include "copy/copycontext.h"
#include "copy/scanner.h"
#include "copy/writeout.h"
#include "platform/posix/blockio.h"
#include "platform/posix/hostcopy.h"
#include "platform/posix/hostfiles.h"
#include "platform/posix/lettinggo.h"
#include "platform/posix/namedfiles.h"
#include "platform/posix/samefile.h"
#include "platform/posix/shownname.h"
#include "platform/posix/temporarycopy.h"
#include "run/session.h"

namespace {

// The records a copy may hold: each must begin below the record limit.
constexpr std::uint64_t mostrecords = (recordlimit + doc::recordlength - 1) / doc::recordlength;
// The longest document copied: all records but the last, filled up with blanks, hold it,
// and the record that holds its last byte must also hold the end of the text (a final ^Z,
// or the end of the file read as a zero byte).
constexpr std::uint64_t largestdocument = (mostrecords - 1) * doc::recordlength - 1;

// The copy beside the document under the document's own name: the part before its first
// period in upper case, then the extension. Empty when that part is empty.
std::string copybeside(const std::string& document, const std::string& extension) {
    nameparts parts = namepartsof(document, '/');
    if (parts.stem.empty()) return {};
    return copyname({parts.folders, upcase(parts.stem)}, extension);
}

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
    bool textlong = false;  // the document's text is longer than a document may hold
};

class batchrun {
public:
    batchrun(const description& p, const commandline& c)
        : info(p), line(c), names(c.documents, [this](std::size_t i) { return copyof(i); }) {
        for (const char* d : c.documents)
            if (std::strcmp(d, "-") == 0 && c.output.empty()) tostdout = true;
        if (!c.output.empty()) {
            int fd = streamdescriptor(c.output);
            // Only a stream the shell opened: the program's own descriptors are no copy.
            if (fd >= 0) streamopen = ::fcntl(fd, F_GETFD) != -1;
            if (isstandardoutput(c.output)) tostdout = true;
        }
        report = tostdout ? stderr : stdout;
    }

    int run() {
        // Told on a stream that is no file of the call: none when both are.
        std::string onoutput = streamclash(1), onerror = streamclash(2);
        if (!onoutput.empty() || !onerror.empty()) {
            const std::string& why = onoutput.empty() ? onerror : onoutput;
            if (onerror.empty()) std::fprintf(stderr, "%s: %s\n", info.name, why.c_str());
            else if (onoutput.empty()) std::fprintf(stdout, "%s: %s\n", info.name, why.c_str());
            return 2;
        }
        int status = 0;
        for (std::size_t i = 0; i < line.documents.size(); ++i)
            if (!copyone(i)) status = 1;
        waitforlettinggo();
        bool flushed = std::fflush(stdout) == 0;
        if (!flushed && reporterror == 0) reporterror = errno;
        if (!flushed || std::ferror(stdout) != 0) {
            if (!tostdout)
                std::fprintf(stderr, "%s: standard output: %s\n", info.name,
                             std::strerror(reporterror != 0 ? reporterror : EIO));
            status = 1;
        }
        return status;
    }

private:
    bool fail(const std::string& document, const std::string& cause) {
        std::string d = document == "-" ? "standard input" : shownname(document);
        std::fprintf(stderr, "%s: %s: %s\n", info.name, d.c_str(), cause.c_str());
        return false;
    }

    // Why standard output (fd 1) or standard error (2) may not take the report or the
    // error lines: the stream is a document of the call, or a file that a copy would
    // replace. Empty when it is neither.
    std::string streamclash(int fd) const;
    bool copyone(std::size_t index);
    bool scan(const hostdocument& in, int out, copyresult& r);
    std::string failuremessage(const copyresult& r, const std::string& copy, int hosterror) const;
    void reportline(const std::string& document, const std::string& copy, const std::string& rest);
    void reportcopy(const std::string& document, const std::string& copy, const copyresult& r);
    // Where the copy of the document at index goes: the name asked for, standard output, or
    // beside the document; empty when it has no name.
    std::string copyof(std::size_t index) const;
    // Why the copy of the document at index may not be written in this call, or an empty
    // text: copy is the file there now (all zero when nothing is).
    std::string owned(std::size_t index, const std::string& copy, const fileidentity& there);

    const description& info;
    const commandline& line;
    bool tostdout = false;
    bool streamopen = true;
    int reporterror = 0;  // the errno of the first report line that could not be written
    FILE* report;
    hostfiles disks;
    namedfiles names;  // the documents of the call and their copies
    // Kept from one document to the next with the buffers they have grown.
    recordfiles files{disks};
    copystream shellcopy{disks};
    scanstate state;
};

std::string batchrun::streamclash(int fd) const {
    struct stat stream {};
    if (::fstat(fd, &stream) != 0 || !S_ISREG(stream.st_mode)) return {};
    const char* which = fd == 1 ? "standard output" : "standard error";
    // The name the stream was opened by, for a folder that folds case.
    char link[40], target[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(link, target, PATH_MAX);
    std::string named = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
    auto same = [&](const std::string& name, const struct stat& st) {
        if (identityof(st) == identityof(stream)) return true;
        return !named.empty() && named[0] == '/' && maybeonefile(named, stream, name, st);
    };
    for (std::size_t i = 0; i < line.documents.size(); ++i) {
        std::string document = line.documents[i];
        struct stat st {};
        bool isdocument = document == "-"
                              ? ::fstat(0, &st) == 0 && S_ISREG(st.st_mode) &&
                                    identityof(st) == identityof(stream)
                              : ::stat(document.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                                    same(document, st);
        if (isdocument)
            return std::string(which) + " is " +
                   (document == "-" ? "standard input, a document" : "the document " + shownname(document)) +
                   " of this call";
        std::string copy = copyof(i);
        if (copy.empty() || streamdescriptor(copy) >= 0) continue;
        if (::lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode) && same(copy, st))
            return std::string(which) + " is the file " + shownname(copy) + ", which the copy of " +
                   (document == "-" ? "standard input" : shownname(document)) + " would replace";
    }
    return {};
}

// Where the text of the document ends: its first end mark (character 26), else its end.
// Looked for no further than past the longest document.
std::uint64_t textend(int fd, std::uint64_t size) {
    std::vector<std::uint8_t> buffer(1 << 16);
    for (std::uint64_t at = 0; at < size && at <= largestdocument;) {
        std::size_t got = 0;
        if (readall(fd, buffer.data(), buffer.size(), at, size, got) != 0 || got == 0) return size;
        for (std::size_t i = 0; i < got; ++i)
            if (buffer[i] == 26) return at + i;
        at += got;
    }
    return size;
}

// The copy through the program's rule, as the interactive run makes it: the document and
// the copy as the two record files, both of 255-byte records.
bool batchrun::scan(const hostdocument& in, int out, copyresult& r) {
    disks.place("DOC", in.fd, false, in.identity, in.size);
    // A copy made under a temporary name is no file that the document could be.
    disks.place("COPY", out, true, {}, 0);
    state.restart();
    copycounts counts;
    counts.parnum = line.start;
    givingup route;
    // Nobody sees a copy from the shell being made: no progress line.
    copywriter writer{shellcopy};
    copycontext road{files, writer, state, counts, info.sites, route};
    r = copyresult{};
    try {
        files.openrecords(recordfile::document, "A:DOC", doc::recordlength);
        shellcopy.open("A:COPY");
        scandocument(road, info.rule);
        files.closeall();
        shellcopy.close();
        // The counts are 16-bit, as the program's own.
        r.paragraphs = info.numbering
                           ? static_cast<std::uint16_t>(counts.parnum - line.start)
                           : static_cast<std::uint16_t>(counts.unnumbered);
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
        files.closeall();
    } catch (const failure&) {
    }
    try {
        shellcopy.close();
    } catch (const failure&) {
        // The copy is abandoned in any case.
    }
    return false;
}

std::string batchrun::failuremessage(const copyresult& r, const std::string& copy,
                                     int hosterror) const {
    if (hosterror == 0) hosterror = disks.lasterror();
    bool reading = r.site == info.sites.readrecord;
    if (reading && disks.changed()) return "it changed while it was read";
    std::string where = reading ? "cannot read it: " : "cannot write its copy " + copy + ": ";
    if (r.code == err::illegalcall)
        return r.textlong ? "it is longer than the " + std::to_string(largestdocument) +
                             " bytes a document may hold (" + std::to_string(largestdocument + 1) +
                             " with its end mark)"
                       : "its copy would be longer than the " + std::to_string(mostrecords) +
                             " records a copy may hold";
    if (r.code == err::outofmemory || r.code == err::outofstringspace)
        return where + "out of memory";
    if (hosterror != 0) return where + std::strerror(hosterror);
    if (r.code == err::diskfull) return where + std::strerror(ENOSPC);
    return where + failuretext(r.code);
}

void batchrun::reportline(const std::string& document, const std::string& copy,
                          const std::string& rest) {
    if (line.quiet) return;
    std::string l = (document == "-" ? document : shownname(document)) + "\t" +
                    (copy == "-" ? copy : shownname(copy)) + "\t" + rest + "\n";
    // The first write that fails tells why; the end of the run reports it.
    if (std::fputs(l.c_str(), report) < 0 && reporterror == 0) reporterror = errno;
}

void batchrun::reportcopy(const std::string& document, const std::string& copy,
                          const copyresult& r) {
    std::string l = std::to_string(r.paragraphs) + "\t";
    if (r.sixlist.empty()) l += "-";
    for (std::size_t i = 0; i < r.sixlist.size(); ++i)
        l += (i > 0 ? "," : "") + std::to_string(r.sixlist[i]);
    reportline(document, copy, l);
}

std::string batchrun::copyof(std::size_t index) const {
    if (!line.output.empty()) return line.output;
    std::string document = line.documents[index];
    return document == "-" ? "-" : copybeside(document, line.extension);
}

std::string batchrun::owned(std::size_t index, const std::string& copy, const fileidentity& there) {
    namedfiles::owner o = names.find(index, copy, there);
    if (o.what == namedfiles::owner::document)
        return "its copy " + shownname(copy) + " would replace the document " +
               shownname(line.documents[o.index]) + " of this call";
    if (o.what == namedfiles::owner::copy)
        return "its copy " + shownname(copy) + " is the copy of " +
               shownname(line.documents[o.index]) + " in this call";
    return {};
}

// Why a document could not be opened, in the words of its error line.
std::string documentcause(const documentfault& f) {
    switch (f.what) {
    case documentfault::notopened:
        return std::strerror(f.error);
    case documentfault::folder:
        return "is a folder, not a document";
    case documentfault::notregular:
        return "is not a regular file";
    case documentfault::notkept:
        return std::string("cannot keep standard input in ") + f.keptin + ": " + std::strerror(f.error);
    case documentfault::unreadable:
    case documentfault::none:
        break;
    }
    return std::string("cannot read it: ") + std::strerror(f.error);
}

// Why the copy could not be placed or put in place, in the words of its error line; a
// failure of the host's own is told after what was being done.
std::string placecause(const placefault& f, const std::string& copy, const std::string& doing) {
    std::string named = copy == "-" ? "on standard output" : shownname(copy);
    std::string prefix = "cannot write its copy " + named + ": ";
    switch (f.what) {
    case placefault::isdocument:
        return "the copy " + (copy == "-" ? copy : shownname(copy)) + " would be the document itself";
    case placefault::folder:
        return prefix + "it is a folder";
    case placefault::link:
        return prefix + "it is a symbolic link";
    case placefault::notregular:
        return prefix + "it is not a regular file";
    case placefault::inuse:
        return prefix + "it is in use by another program";
    case placefault::kept:
    case placefault::none:
    case placefault::notopened:
        break;
    }
    return doing + named + ": " + std::strerror(f.error);
}

bool batchrun::copyone(std::size_t index) {
    const std::string document = line.documents[index];
    hostdocument in;
    if (documentfault f = opendocument(document, in, recordlimit + doc::recordlength); f.what != documentfault::none) {
        closedocument(in);
        return fail(document, documentcause(f));
    }

    std::string copy = copyof(index);
    if (copy.empty()) {
        closedocument(in);
        return fail(document, "its name has nothing before its first period to name the copy "
                              "after (give one with --output)");
    }
    std::string named = copy == "-" ? "on standard output" : shownname(copy);
    bool stream = streamdescriptor(copy) >= 0;
    if (stream && !streamopen) {
        closedocument(in);
        return fail(document, "cannot write its copy " + named + ": " + std::strerror(EBADF));
    }
    copyplace out;
    placefault placed;
    if (stream) {
        placed = placecopy(copy, in, line.noclobber, out);
    } else {
        // The copy's own name, a link not followed (a link there is refused as it is
        // placed): one look for whose it is and for where the copy goes.
        struct stat st {};
        bool there = ::lstat(copy.c_str(), &st) == 0;
        fileidentity now = there ? identityof(st) : fileidentity{};
        // The document itself under another spelling of its name, or through an overlay.
        if (there && S_ISREG(st.st_mode) && document != "-" &&
            maybeonefile(document, in.status, copy, st)) {
            closedocument(in);
            return fail(document, placecause({placefault::isdocument, 0}, copy, {}));
        }
        if (std::string why = owned(index, copy, now); !why.empty()) {
            closedocument(in);
            return fail(document, why);
        }
        names.claim(index);
        placed = placecopy(copy, there ? &st : nullptr, in, line.noclobber, out);
        // The file the claimed copy is from now on: the one written, or the one there.
        names.identify(index, placed.what == placefault::none ? out.identity : now);
    }
    if (placed.what != placefault::none) {
        closedocument(in);
        if (placed.what == placefault::kept) {
            reportline(document, copy, "skipped\t-");
            return true;
        }
        return fail(document, placecause(placed, copy, "cannot write its copy "));
    }

    copyresult r;
    bool whole = scan(in, out.fd, r);
    // Past the record limit: the document's own length, or what the copy added to it.
    if (!whole && r.code == err::illegalcall) r.textlong = textend(in.fd, in.size) > largestdocument;
    closedocument(in);
    int closeerror = 0;
    if (int e = closecopy(out); e != 0 && whole) {
        closeerror = e;
        whole = false;
    }
    if (!whole) {
        bool inpart = out.temporary.empty() && !stream;
        abandoncopy(out);
        std::string message = failuremessage(r, named, closeerror);
        if (inpart) message += " (written in part)";
        return fail(document, message);
    }
    placefault finished = finishcopy(out, line.noclobber);
    if (finished.what == placefault::kept) {
        reportline(document, copy, "skipped\t-");
        return true;
    }
    if (finished.what != placefault::none)
        return fail(document, placecause(finished, copy, "cannot put its copy in place as "));
    reportcopy(document, copy, r);
    return true;
}

}  // namespace

int runbatch(const description& info, const commandline& c) {
    // Before anything is opened: no file of the program's own may take a standard stream's
    // number.
    keepstandardstreams();
    removetemporaryonsignals();
    batchrun b(info, c);
    return b.run();
}
