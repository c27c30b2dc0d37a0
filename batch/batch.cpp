#include "batch/batch.h"

#include <string>
#include <string_view>

#include "base/copyname.h"
#include "batch/documentcopy.h"

namespace {

// The copy beside the document under the document's own name (which begins at own): the
// part before its first period in upper case, then the extension. Empty when that part is
// empty.
std::string copybeside(std::string_view document, std::size_t own, const std::string& extension) {
    nameparts parts = namepartsof(document.substr(own), '/');
    if (parts.stem.empty()) return {};
    parts.folders = document.substr(0, own);
    std::string copy = copyname(parts, extension);
    for (std::size_t at = own; at < own + parts.stem.size(); ++at) copy[at] = upcase(copy[at]);
    return copy;
}

class batchrun {
public:
    batchrun(const description& p, const batchcall& c, copyhost& h)
        : info(p), call(c), host(h), copier(p, c, h) {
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
            const std::string copy = copyof(i);
            documentcopy::outcome o = copier.make(i, copy);
            if (o.what == documentcopy::outcome::failed) {
                std::string d = document == "-" ? "standard input" : host.shown(document);
                host.write(2, std::string(info.name) + ": " + d + ": " + o.words + "\n");
                status = 1;
            } else {
                reportline(document, copy, o.what == documentcopy::outcome::skipped ? "skipped\t-" : o.words);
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
        return document == "-" ? "-" : copybeside(document, host.ownnameat(document), call.extension);
    }

    const description& info;
    const batchcall& call;
    copyhost& host;
    bool tostdout = false;
    int reportstream = 1;
    std::string reportcause;  // why the first report line that could not be written failed
    documentcopy copier;
};

}  // namespace

int runbatch(const description& info, const batchcall& call, copyhost& host) {
    batchrun b(info, call, host);
    return b.run();
}
