#include "program/batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/copyname.h"
#include "copy/copycontext.h"
#include "copy/scanner.h"
#include "platform/posix/hostcopy.h"
#include "platform/posix/hostfiles.h"
#include "platform/posix/temporarycopy.h"
#include "run/session.h"

namespace {

// The copy beside the document under the document's own name: the part before its first
// period in upper case, then the extension. Empty when that part is empty.
std::string copybeside(const std::string& document, const std::string& extension) {
    nameparts parts = namepartsof(document, '/');
    if (parts.stem.empty()) return {};
    return copyname({parts.folders, upcase(parts.stem)}, extension);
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
    batchrun(const description& p, const commandline& c) : info(p), line(c) {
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

    bool copyone(const std::string& document);
    bool scan(const hostdocument& in, int out, copyresult& r);
    std::string failuremessage(const copyresult& r, const std::string& copy, int hosterror) const;
    void reportcopy(const std::string& document, const std::string& copy, const copyresult& r);

    const description& info;
    const commandline& line;
    bool tostdout = false;
    FILE* report;
    hostfiles disks;
};

// The copy through the program's rule, as the interactive run makes it: the document and
// the copy as the two record files, both of 255-byte records.
bool batchrun::scan(const hostdocument& in, int out, copyresult& r) {
    disks.place("DOC", in.fd, false, in.identity, in.size);
    // A copy made under a temporary name is no file that the document could be.
    disks.place("COPY", out, true, {}, 0);
    recordfiles files(disks);
    scanstate state;
    copycounts counts;
    counts.parnum = line.start;
    givingup route;
    // Nobody sees a copy from the shell being made: no progress line.
    copycontext road{files, state, counts, info.sites, route};
    r = copyresult{};
    try {
        files.openrecords(recordfile::document, "A:DOC", doc::recordlength);
        files.openrecords(recordfile::copy, "A:COPY", doc::recordlength);
        files.gatherwrites(recordfile::copy);
        scandocument(road, info.rule);
        files.closeall();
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
        files.closeall();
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

bool batchrun::copyone(const std::string& document) {
    hostdocument in;
    if (documentfault f = opendocument(document, in, recordlimit + doc::recordlength); f.what != documentfault::none) {
        closedocument(in);
        return fail(document, documentcause(f));
    }

    // Where the copy goes: the name asked for, standard output, or beside the document.
    std::string copy = line.output;
    if (copy.empty()) copy = document == "-" ? "-" : copybeside(document, line.extension);
    if (copy.empty()) {
        closedocument(in);
        return fail(document, "its name has nothing before its first period to name the copy "
                              "after (give one with --output)");
    }

    copyplace out;
    placefault placed = placecopy(copy, in.identity, out);
    if (placed.what != placefault::none) {
        closedocument(in);
        if (placed.what == placefault::isdocument)
            return fail(document, "the copy " + copy + " would be the document itself");
        if (placed.what == placefault::folder)
            return fail(document, "cannot write its copy " + copy + ": it is a folder");
        return fail(document, "cannot write its copy " + copy + ": " + std::strerror(placed.error));
    }

    copyresult r;
    bool whole = scan(in, out.fd, r);
    closedocument(in);
    int closeerror = 0;
    if (int e = closecopy(out); e != 0 && whole) {
        closeerror = e;
        whole = false;
    }
    if (!out.temporary.empty()) {
        if (!whole) {
            discardtemporary(out.temporary);
        } else if (int e = puttemporaryinplace(out.temporary, out.target)) {
            return fail(document, "cannot put its copy in place as " + copy + ": " + std::strerror(e));
        }
    }
    if (!whole) {
        std::string message = failuremessage(r, copy == "-" ? "on standard output" : copy, closeerror);
        if (out.temporary.empty() && copy != "-") message += " (written in part)";
        return fail(document, message);
    }
    reportcopy(document, copy, r);
    return true;
}

}  // namespace

int runbatch(const description& info, const commandline& c) {
    removetemporaryonsignals();
    batchrun b(info, c);
    return b.run();
}
