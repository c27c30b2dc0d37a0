// Every disk operation of a whole run failed in turn, with every code the drives can give,
// once and from there on: the screen each failure leads to, the document untouched, the copy
// holding whole records of the undisturbed copy, and no file left open.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cstdio>

#include "parno/description.h"
#include "stripno/description.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/responder.h"

namespace {


// Three paragraphs with old numbers over four records; parno renumbers, stripno removes.
std::string sweepdocument() {
    std::string d = "Minutes of the meeting\r\n";
    for (int i = 1; i <= 3; ++i) {
        d += "     " + std::to_string(i + 6) + ".  Item " + std::to_string(i) + " was";
        for (int j = 0; j < 6; ++j) d += "\x8d\x8a" "discussed at some length by all";
        d += "\r\n";
    }
    return d + "\x1a";
}

// An older copy, longer than the new one, whose bytes after the last record stay.
const std::string oldcopy(1300, 'o');

screenkind screenforcode(int code) {
    switch (code) {
    case err::filenotfound: return screenkind::notfound;
    case err::diskfull: return screenkind::diskfull;
    case err::toomanyfiles: return screenkind::toomanyfiles;
    case err::writeprotect: return screenkind::writeprotected;
    case err::notready: return screenkind::notready;
    default: return screenkind::mediaerror;
    }
}

// The copy after k whole records of the full copy were written over what the file held
// before: the file grows in 128-byte blocks whose bytes past the old end are zero bytes.
std::string recordsover(const std::string& before, const std::string& full, std::size_t k) {
    std::size_t written = 255 * k;
    std::size_t blocks = (written + 127) / 128 * 128;
    std::string r = before;
    if (r.size() < blocks) r.resize(blocks, '\0');
    r.replace(0, written, full.substr(0, written));
    return r;
}

struct sweepsetup {
    const description* program;
    bool copyexists;
};

struct runresult {
    responder answers;
    std::string document;
    std::optional<std::string> copy;
    int openfiles = 0;
    bool scriptranout = false;
    int operations = 0;
    std::vector<diskcallrecord> log;
};

runresult runonce(const sweepsetup& w, int nth, int code, bool fromthereon) {
    simpc m(*w.program);
    m.disks.put("SWEEP.DOC", sweepdocument());
    if (w.copyexists) m.disks.put("SWEEP.PNX", oldcopy);
    m.faults.logging = true;
    if (nth > 0) m.faults.failat(nth, code, fromthereon);
    runresult r;
    r.answers.name = "A:SWEEP.DOC";
    respond(m, r.answers);
    m.run();
    r.document = m.disks.get("SWEEP.DOC");
    if (m.disks.has("SWEEP.PNX")) r.copy = m.disks.get("SWEEP.PNX");
    r.openfiles = m.disks.openfiles();
    r.scriptranout = m.scriptranout;
    r.operations = m.faults.operations();
    r.log = m.faults.log;
    return r;
}

const int codes[] = {err::filenotfound, err::diskfull,  err::toomanyfiles,
                     err::writeprotect, err::notready, err::mediaerror};

// Whether the read that failed as operation nth was a read ahead: the next operation reads
// the same first block again, fewer blocks of it.
bool readagainalone(const std::vector<diskcallrecord>& log, int nth) {
    auto at = static_cast<std::size_t>(nth);
    if (at >= log.size()) return false;
    const diskcallrecord& failed = log[at - 1];
    const diskcallrecord& next = log[at];
    return failed.injected && next.call == diskcall::readblocks && next.handle == failed.handle &&
           next.first == failed.first && next.count < failed.count;
}

TEST(FaultSweep, EveryOperationFailedWithEveryCode) {
    const sweepsetup setups[] = {
        {&parnodescription, false}, {&parnodescription, true}, {&stripnodescription, false}, {&stripnodescription, true}};
    int cases = 0;
    for (const sweepsetup& w : setups) {
        SCOPED_TRACE(std::string(w.program->name) + (w.copyexists ? ", copy exists" : ", new copy"));
        const std::string document = sweepdocument();
        runresult calm = runonce(w, 0, 0, false);
        ASSERT_TRUE(calm.answers.completed);
        ASSERT_TRUE(calm.answers.errors.empty());
        ASSERT_TRUE(calm.copy.has_value());
        const std::string full = *calm.copy;
        const std::size_t records = full.size() / 255;
        // The closes at the end of the program come after its last other operation: what
        // they report no longer matters, the program ends whatever.
        // The copy is opened by the last open of the run.
        int lastwork = 0;
        int copyopen = 0;
        for (const diskcallrecord& c : calm.log) {
            if (c.call != diskcall::close) lastwork = c.operation;
            if (c.call == diskcall::openexisting) copyopen = c.operation;
        }
        std::printf("%s%s: %d operations\n", w.program->name,
                    w.copyexists ? " over an old copy" : "", calm.operations);

        for (int nth = 1; nth <= calm.operations; ++nth) {
            const diskcallrecord& call = calm.log[static_cast<std::size_t>(nth - 1)];
            for (int code : codes) {
                for (bool fromthereon : {false, true}) {
                    SCOPED_TRACE("operation " + std::to_string(nth) + " (" +
                                 diskcallname(call.call) + ") fails with " + std::to_string(code) +
                                 (fromthereon ? " from there on" : " once"));
                    ++cases;
                    runresult r = runonce(w, nth, code, fromthereon);

                    // The screen the failure leads to. A missing file is what opening for
                    // records expects to hear before it creates the file; a create of a file
                    // that is there (the document, an old copy) fails with 67.
                    screenkind want = screenforcode(code);
                    bool shown = !(call.call == diskcall::close && nth > lastwork);
                    if (call.call == diskcall::openexisting && call.forwriting && code == err::filenotfound &&
                        !fromthereon) {
                        want = screenkind::toomanyfiles;
                        shown = nth != copyopen || w.copyexists;
                    }
                    // A read ahead of the document that fails is not reported: the record's own
                    // blocks are read again alone, and only their failure would count.
                    if (call.call == diskcall::readblocks && !fromthereon &&
                        readagainalone(r.log, nth))
                        shown = false;
                    if (shown) {
                        ASSERT_FALSE(r.answers.errors.empty());
                        EXPECT_TRUE(samescreen(r.answers.errors.front(),
                                               failurescreen(want, *w.program, "A:SWEEP.DOC")));
                    } else {
                        EXPECT_TRUE(r.answers.errors.empty());
                    }

                    EXPECT_EQ(r.document, document);
                    EXPECT_FALSE(r.scriptranout);
                    EXPECT_EQ(r.openfiles, 0);

                    // A failure once on a disk that can be changed or made ready is got over:
                    // the copy is then the undisturbed one.
                    bool recovers = !shown || (!fromthereon && (want == screenkind::notfound ||
                                                                want == screenkind::writeprotected ||
                                                                want == screenkind::notready));
                    EXPECT_EQ(r.answers.completed, recovers);
                    if (r.answers.completed) {
                        EXPECT_EQ(r.copy, full);
                        continue;
                    }
                    // Otherwise the copy holds whole records of the full copy and nothing else.
                    const std::string before = w.copyexists ? oldcopy : std::string();
                    bool prefix = !r.copy && !w.copyexists;
                    for (std::size_t k = 0; k <= records && r.copy && !prefix; ++k)
                        prefix = *r.copy == recordsover(before, full, k);
                    // Or every record, and the last block ended with zero bytes as the
                    // fresh copy's is, but the older file not yet cut after it.
                    if (!prefix && r.copy) {
                        std::string ended = recordsover(before, full, records);
                        ended.replace(0, full.size(), full);
                        prefix = *r.copy == ended;
                    }
                    EXPECT_TRUE(prefix) << "copy of " << (r.copy ? r.copy->size() : 0) << " bytes";
                }
            }
        }
    }
    std::printf("%d cases\n", cases);
}

}  // namespace
