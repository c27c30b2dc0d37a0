#include "batch/documentcopy.h"

#include <new>
#include <vector>

#include "copy/copycontext.h"
#include "copy/scanner.h"
#include "copy/writeout.h"

namespace {

// A failure of a copy from the shell gives up the document (copyfailed, base/failures.h):
// nobody is there to answer.
class givingup final : public failureroute {
public:
    void fail(int code, int site) override { throw copyfailed{code, site}; }
};

}  // namespace

// Where the text of the document ends: its first end mark (character 26), else its end.
// Looked for no further than past the longest document.
std::uint64_t documentcopy::textend(copyhost::document& in) {
    std::vector<std::uint8_t> buffer(1 << 16);
    for (std::uint64_t at = 0; at < in.size && at <= largestdocument;) {
        std::size_t got = 0;
        if (!in.read(at, buffer.data(), buffer.size(), got) || got == 0) return in.size;
        for (std::size_t i = 0; i < got; ++i)
            if (buffer[i] == 26) return at + i;
        at += got;
    }
    return in.size;
}

// The copy through the program's rule, as the interactive run makes it: the document and
// the copy as the two record files, both of 255-byte records.
bool documentcopy::scan(copyhost::document& in, copyhost::copy& out, copyresult& r) {
    copyhost::openfiles opened = host.files(in, out);
    if (!files) {
        files.emplace(opened.disks);
        shellcopy.emplace(opened.disks);
    }
    state.restart();
    copycounts counts;
    counts.parnum = call.start;
    givingup route;
    // Nobody sees a copy from the shell being made: no progress line.
    copywriter writer{*shellcopy};
    copycontext copying{*files, writer, state, counts, info.sites, route};
    r = copyresult{};
    try {
        files->takerecords(recordfile::document, opened.document, doc::recordlength);
        shellcopy->take(opened.copy);
        scandocument(copying, info.rule);
        files->closeall();
        shellcopy->close();
        // The counts are 16-bit, as the program's own.
        r.paragraphs = info.numbering
                           ? static_cast<std::uint16_t>(counts.parnum - call.start)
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
        files->closeall();
    } catch (const failure&) {
    }
    try {
        shellcopy->close();
    } catch (const failure&) {
        // The copy is abandoned in any case.
    }
    return false;
}

documentcopy::outcome documentcopy::make(std::size_t index, const std::string& copy) {
    const std::string document = call.documents[index];
    std::unique_ptr<copyhost::document> in;
    if (hostresult r = host.open(document, recordlimit + doc::recordlength, in); !r.ok())
        return {outcome::failed, documentcause(r)};

    if (copy.empty())
        return {outcome::failed, "its name has nothing before its first period to name the copy "
                                 "after (give one with --output)"};
    std::string named = copy == "-" ? "on standard output" : host.shown(copy);
    std::unique_ptr<copyhost::copy> out;
    hostresult placed = host.place(index, copy, *in, call.noclobber, out);
    switch (placed.what) {
    case hostresult::done:
        break;
    case hostresult::kept:
        return {outcome::skipped, {}};
    case hostresult::isdocument:
        return {outcome::failed,
                "the copy " + (copy == "-" ? copy : host.shown(copy)) + " would be the document itself"};
    case hostresult::ofdocument:
        return {outcome::failed, "its copy " + host.shown(copy) + " would replace the document " +
                                     host.shown(call.documents[placed.index]) + " of this call"};
    case hostresult::ofcopy:
        return {outcome::failed, "its copy " + host.shown(copy) + " is the copy of " +
                                     host.shown(call.documents[placed.index]) + " in this call"};
    default:
        return {outcome::failed, placecause(placed, named, "cannot write its copy ")};
    }

    copyresult r;
    bool whole = scan(*in, *out, r);
    // Past the record limit: the document's own length, or what the copy added to it.
    if (!whole && r.code == err::illegalcall) r.textlong = textend(*in) > largestdocument;
    in.reset();
    std::string closecause;
    if (hostresult c = host.close(*out); !c.ok() && whole) {
        closecause = c.cause;
        whole = false;
    }
    if (!whole) {
        bool inpart = out->inpart;
        out.reset();
        std::string message =
            copycause(r, r.site == info.sites.readrecord, host.changed(), named,
                      closecause.empty() ? host.lastcause() : closecause, host.nospace());
        if (inpart) message += " (written in part)";
        return {outcome::failed, message};
    }
    hostresult finished = host.finish(*out, call.noclobber);
    if (finished.what == hostresult::kept) return {outcome::skipped, {}};
    if (!finished.ok())
        return {outcome::failed, placecause(finished, named, "cannot put its copy in place as ")};
    return {outcome::copied, copyfigures(r)};
}

