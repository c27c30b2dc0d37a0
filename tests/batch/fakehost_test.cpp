// The copies from the shell in-process, on a host of the test's own: its files in memory, its
// standard streams as texts, and faults where the test puts them (a rename refused, a full
// disk), so that what the batch run makes of each is seen without a real file system. The
// real binary's tests (batch_test, safety_test) show the real host.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/copyname.h"
#include "batch/batch.h"
#include "tests/support/documents.h"
#include "tests/support/transform.h"

namespace {

class fakehost final : public copyhost {
public:
    std::map<std::string, std::string> held;  // the host's files by name
    std::string out, err;                      // standard output and standard error
    std::set<std::string> refusedrenames;      // copies that cannot take their names
    std::size_t room = SIZE_MAX;               // the bytes the disk still takes
    int livecopies = 0;                        // copies whose handles are still there
    bool outputrefused = false;                // standard output takes no line

    void begin(std::span<char* const> documents, const std::string&,
               std::function<std::string(std::size_t)> copyof) override {
        names = documents;
        copyname = std::move(copyof);
        claimed.clear();
    }
    std::string shown(const std::string& name) override { return name; }
    bool isstandardoutput(const std::string& name) override { return name == "-"; }
    hostresult streamowner(int) override { return {}; }

    hostresult open(const std::string& name, std::uint64_t,
                    std::unique_ptr<document>& opened) override {
        auto found = held.find(name);
        if (found == held.end()) return {hostresult::notopened, "not on this host", {}, 0};
        auto d = std::make_unique<fakedocument>();
        d->bytes = found->second;
        d->size = d->bytes.size();
        opened = std::move(d);
        return {};
    }
    hostresult place(std::size_t index, const std::string& name, document&, bool keepexisting,
                     std::unique_ptr<copy>& placed) override {
        if (name == names[index]) return {hostresult::isdocument, {}, {}, 0};
        for (std::size_t i = 0; i < names.size(); ++i)
            if (name == names[i]) return {hostresult::ofdocument, {}, {}, i};
        for (auto [i, claim] : claimed)
            if (claim == name) return {hostresult::ofcopy, {}, {}, i};
        if (keepexisting && held.count(name) != 0) return {hostresult::kept, {}, {}, 0};
        claimed.emplace_back(index, name);
        auto c = std::make_unique<fakecopy>(*this);
        c->name = name;
        placed = std::move(c);
        return {};
    }
    openfiles files(document& of, copy& to) override {
        disks.document = &static_cast<fakedocument&>(of);
        disks.copied = &static_cast<fakecopy&>(to);
        return {disks, 0, 1};
    }
    std::string lastcause() override { return {}; }
    bool changed() override { return false; }
    std::string nospace() override { return "no room left"; }
    hostresult close(copy&) override { return {}; }
    hostresult finish(copy& c, bool) override {
        auto& f = static_cast<fakecopy&>(c);
        if (refusedrenames.count(f.name) != 0) return {hostresult::notopened, "rename refused", {}, 0};
        held[f.name] = f.bytes;
        return {};
    }
    hostresult write(int stream, const std::string& line) override {
        if (stream == 1 && outputrefused) return {hostresult::notopened, "output refused"};
        (stream == 1 ? out : err) += line;
        return {};
    }
    hostresult end() override {
        return outputrefused ? hostresult{hostresult::notopened, "flush refused"} : hostresult{};
    }

private:
    struct fakedocument final : document {
        std::string bytes;
        bool read(std::uint64_t at, std::uint8_t* buffer, std::size_t want, std::size_t& got) override {
            got = at >= bytes.size() ? 0 : std::min<std::size_t>(want, bytes.size() - at);
            std::memcpy(buffer, bytes.data() + at, got);
            return true;
        }
    };
    struct fakecopy final : copy {
        explicit fakecopy(fakehost& h) : host(h) { ++host.livecopies; }
        ~fakecopy() override { --host.livecopies; }
        fakehost& host;
        std::string name, bytes;
    };
    // The document as handle 0, the copy as handle 1, written in order from its start.
    struct fakedrives final : drives {
        fakehost& host;
        fakedocument* document = nullptr;
        fakecopy* copied = nullptr;
        explicit fakedrives(fakehost& h) : host(h) {}
        // Both are given open: no name leads to them.
        int openexisting(const dosname&, bool, int&) override { return err::filenotfound; }
        int create(const dosname&, int&) override { return err::toomanyfiles; }
        int length(int handle, std::uint64_t& bytes) override {
            bytes = handle == 0 ? document->bytes.size() : copied->bytes.size();
            return err::none;
        }
        int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) override {
            if (handle != 0) return err::mediaerror;
            std::size_t want = static_cast<std::size_t>(count) * doc::blocksize, got = 0;
            document->read(std::uint64_t{first} * doc::blocksize, buffer, want, got);
            std::memset(buffer + got, 0, want - got);
            return err::none;
        }
        int writeblocks(int handle, std::uint32_t, int count, const std::uint8_t* buffer) override {
            if (handle != 1) return err::writeprotect;
            std::size_t n = static_cast<std::size_t>(count) * doc::blocksize;
            if (n > host.room) return err::diskfull;
            host.room -= n;
            copied->bytes.append(reinterpret_cast<const char*>(buffer), n);
            return err::none;
        }
        int close(int) override { return err::none; }
        fileidentity identity(int handle) override { return {1, static_cast<std::uint64_t>(handle) + 1}; }
        int shorten(int, std::uint64_t) override { return err::none; }
        bool holdalone(int) override { return true; }
        bool stillnamed(int) override { return true; }
    };

    std::span<char* const> names;
    std::function<std::string(std::size_t)> copyname;
    std::vector<std::pair<std::size_t, std::string>> claimed;
    fakedrives disks{*this};
};

struct outcome {
    int status;
    std::string out, err;
};

outcome call(fakehost& host, std::vector<std::string> documents, const std::string& output = "",
             bool noclobber = false) {
    std::vector<char*> argv;
    for (std::string& d : documents) argv.push_back(d.data());
    batchcall c{argv, output, copyextension, 1, noclobber, false};
    int status = runbatch(numberingprogram(), c, host);
    return {status, host.out, host.err};
}

std::string numbered(const std::string& document) {
    transformresult r = transformfromshell(numberingprogram(), document);
    return r.copy + r.tail;
}

}  // namespace

// Each fault the host gives ends its own document's copy with one error line, leaves no
// copy and no handle behind, and the run goes on to the next document; the report tells
// the copies that were made.
TEST(BatchOnFakeHost, EachFaultEndsItsOwnDocumentAlone) {
    const std::string a = wordstardocument(1), b = wordstardocument(2);
    using copied = std::vector<std::pair<std::string, std::string>>;  // document, copy
    struct fault {
        const char* what;
        void (*set)(fakehost&);
        std::vector<std::string> documents;
        std::string output;
        const char* errorlines;
        copied made;
    } faults[] = {
        {"a rename refused", [](fakehost& h) { h.refusedrenames.insert("A.PNX"); }, {"A.DOC", "B.DOC"}, "",
         "parno: A.DOC: cannot put its copy in place as A.PNX: rename refused\n", {{"B.DOC", "B.PNX"}}},
        {"a full disk", [](fakehost& h) { h.room = 0; }, {"A.DOC", "B.DOC"}, "",
         "parno: A.DOC: cannot write its copy A.PNX: no room left\n"
         "parno: B.DOC: cannot write its copy B.PNX: no room left\n", {}},
        {"a document not there", [](fakehost&) {}, {"NONE.DOC", "B.DOC"}, "",
         "parno: NONE.DOC: not on this host\n", {{"B.DOC", "B.PNX"}}},
        {"a copy that is a document of the call", [](fakehost&) {}, {"B.DOC", "A.DOC"}, "A.DOC",
         "parno: B.DOC: its copy A.DOC would replace the document A.DOC of this call\n"
         "parno: A.DOC: the copy A.DOC would be the document itself\n", {}},
        {"one copy for two documents", [](fakehost&) {}, {"B.DOC", "A.DOC"}, "ONE.PNX",
         "parno: A.DOC: its copy ONE.PNX is the copy of B.DOC in this call\n", {{"B.DOC", "ONE.PNX"}}},
    };
    for (const fault& f : faults) {
        SCOPED_TRACE(f.what);
        fakehost host;
        host.held = {{"A.DOC", a}, {"B.DOC", b}};
        f.set(host);
        outcome o = call(host, f.documents, f.output);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, f.errorlines);
        EXPECT_EQ(host.livecopies, 0);
        // Only the whole copies are there, each the interactive run's, each reported.
        EXPECT_EQ(host.held.size(), 2 + f.made.size());
        std::string report;
        for (const auto& [document, copy] : f.made) {
            EXPECT_EQ(host.held[copy], numbered(host.held[document])) << copy;
            report += document + "\t" + copy + "\t";
            report += o.out.substr(report.size(), o.out.find('\n', report.size()) + 1 - report.size());
        }
        EXPECT_EQ(o.out, report);
        EXPECT_EQ(host.held.at("A.DOC"), a);
    }
}

// A copy the call may not replace is skipped with its report line and status 0; the same
// call without the fault copies every document.
TEST(BatchOnFakeHost, KeptCopiesAreSkippedAndTheRestCopied) {
    const std::string a = wordstardocument(3), b = wordstardocument(4);
    fakehost host;
    host.held = {{"A.DOC", a}, {"B.DOC", b}, {"A.PNX", "earlier"}};
    outcome o = call(host, {"A.DOC", "B.DOC"}, "", true);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(host.held["A.PNX"], "earlier");
    EXPECT_EQ(host.held["B.PNX"], numbered(b));
    std::size_t first = o.out.find('\n') + 1;
    EXPECT_EQ(o.out.substr(0, first), "A.DOC\tA.PNX\tskipped\t-\n");
    EXPECT_EQ(o.out.compare(first, 12, "B.DOC\tB.PNX\t"), 0) << o.out;
    EXPECT_EQ(host.livecopies, 0);
}

// A report that standard output does not take fails the call once, at its end, with the
// cause of the first line refused; the copies are all made.
TEST(BatchOnFakeHost, AReportRefusedFailsTheCallOnce) {
    const std::string a = wordstardocument(5), b = wordstardocument(6);
    fakehost host;
    host.held = {{"A.DOC", a}, {"B.DOC", b}};
    host.outputrefused = true;
    outcome o = call(host, {"A.DOC", "B.DOC"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "parno: standard output: output refused\n");
    EXPECT_EQ(host.held["A.PNX"], numbered(a));
    EXPECT_EQ(host.held["B.PNX"], numbered(b));
}
