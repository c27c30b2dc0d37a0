#include "batch/batch.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/copyname.h"
#include "batch/causes.h"
#include "copy/copycontext.h"
#include "copy/scanner.h"
#include "copy/writeout.h"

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

// How one document ended: its copy written (the report line's figures), skipped, or not
// made (the error line's cause).
struct outcome {
    enum kind { copied, skipped, failed } what;
    std::string words;
};

class batchrun {
public:
    batchrun(const description& p, const batchcall& c, copyhost& h) : info(p), call(c), host(h) {
        host.begin(c.documents, c.output, [this](std::size_t i) { return copyof(i); });
        for (const char* d : c.documents)
            if (std::string_view(d) == "-" && c.output.empty()) tostdout = true;
        if (!c.output.empty() && host.isstandardoutput(c.output)) tostdout = true;
        reportstream = tostdout ? 2 : 1;
    }

    int run() {
        // Told on a stream that is no file of the call: none when both are.
        std::string onoutput = streamclash(1), onerror = streamclash(2);
        if (!onoutput.empty() || !onerror.empty()) {
            const std::string& why = onoutput.empty() ? onerror : onoutput;
            if (onerror.empty()) host.write(2, std::string(info.name) + ": " + why + "\n");
            else if (onoutput.empty()) host.write(1, std::string(info.name) + ": " + why + "\n");
            return 2;
        }
        int status = 0;
        for (std::size_t i = 0; i < call.documents.size(); ++i) {
            const std::string document = call.documents[i];
            outcome o = copyone(i);
            if (o.what == outcome::failed) {
                std::string d = document == "-" ? "standard input" : host.shown(document);
                host.write(2, std::string(info.name) + ": " + d + ": " + o.words + "\n");
                status = 1;
            } else {
                reportline(document, copyof(i), o.what == outcome::skipped ? "skipped\t-" : o.words);
            }
        }
        hostresult ended = host.end();
        if (!ended.ok()) {
            if (!tostdout)
                host.write(2, std::string(info.name) + ": standard output: " +
                                  (reportcause.empty() ? ended.cause : reportcause) + "\n");
            status = 1;
        }
        return status;
    }

private:
    // Why standard output (1) or standard error (2) may not take the report or the error
    // lines: the stream is a document of the call, or a file that a copy would replace.
    // Empty when it is neither.
    std::string streamclash(int stream) {
        hostresult r = host.streamowner(stream);
        if (r.ok()) return {};
        const char* which = stream == 1 ? "standard output" : "standard error";
        std::string document = call.documents[r.index];
        if (r.what == hostresult::ofdocument)
            return std::string(which) + " is " +
                   (document == "-" ? "standard input, a document" : "the document " + host.shown(document)) +
                   " of this call";
        return std::string(which) + " is the file " + host.shown(copyof(r.index)) +
               ", which the copy of " + (document == "-" ? "standard input" : host.shown(document)) +
               " would replace";
    }
    outcome copyone(std::size_t index);
    bool scan(copyhost::document& in, copyhost::copy& out, copyresult& r);
    std::uint64_t textend(copyhost::document& in);
    void reportline(const std::string& document, const std::string& copy, const std::string& rest) {
        if (call.quiet) return;
        std::string l = (document == "-" ? document : host.shown(document)) + "\t" +
                        (copy == "-" ? copy : host.shown(copy)) + "\t" + rest + "\n";
        // The first write that fails tells why; the end of the run reports it.
        if (hostresult r = host.write(reportstream, l); !r.ok() && reportcause.empty())
            reportcause = r.cause;
    }
    // Where the copy of the document at index goes: the name asked for, standard output, or
    // beside the document; empty when it has no name.
    std::string copyof(std::size_t index) const {
        if (!call.output.empty()) return call.output;
        std::string document = call.documents[index];
        return document == "-" ? "-" : copybeside(document, call.extension);
    }

    const description& info;
    const batchcall& call;
    copyhost& host;
    bool tostdout = false;
    int reportstream = 1;
    std::string reportcause;  // why the first report line that could not be written failed
    // Kept from one document to the next with the buffers they have grown; on the drives
    // the host hands each copy.
    std::optional<recordfiles> files;
    std::optional<copystream> shellcopy;
    scanstate state;
};

// Where the text of the document ends: its first end mark (character 26), else its end.
// Looked for no further than past the longest document.
std::uint64_t batchrun::textend(copyhost::document& in) {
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
bool batchrun::scan(copyhost::document& in, copyhost::copy& out, copyresult& r) {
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
    copycontext road{*files, writer, state, counts, info.sites, route};
    r = copyresult{};
    try {
        files->takerecords(recordfile::document, opened.document, doc::recordlength);
        shellcopy->take(opened.copy);
        scandocument(road, info.rule);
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

outcome batchrun::copyone(std::size_t index) {
    const std::string document = call.documents[index];
    std::unique_ptr<copyhost::document> in;
    if (hostresult r = host.open(document, recordlimit + doc::recordlength, in); !r.ok())
        return {outcome::failed, documentcause(r)};

    std::string copy = copyof(index);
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

}  // namespace

int runbatch(const description& info, const batchcall& call, copyhost& host) {
    batchrun b(info, call, host);
    return b.run();
}
