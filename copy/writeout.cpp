#include "copy/writeout.h"

#include <cstring>

#include "copy/copycontext.h"

namespace {

// Records gathered before they go on together.
constexpr int gatheredrecords = 16;

}  // namespace

void startwriting(copycontext& c) {
    scanstate& sc = c.scan;
    sc.gathered = c.files.gathers(recordfile::copy);
    if (sc.gathered) sc.flushlength = gatheredrecords * doc::recordlength;
}

void flushrecords(copycontext& c) {
    scanstate& sc = c.scan;
    if (sc.gathered) {
        // All of writestring in one piece, taken whole or not at all, so a retry asks again.
        const auto n = static_cast<std::size_t>(sc.writestring().length());
        if (n == 0) return;
        attempt(c.route, c.sites.flushwrite, [&] {
            std::memcpy(c.files.gatherbytes(recordfile::copy, n), sc.writestring().data(), n);
        });
        sc.writestring().dropfront(static_cast<int>(n));
        return;
    }
    while (sc.writestring().length() >= doc::recordlength) {
        attempt(c.route, c.sites.flushwrite, [&] {
            c.files.writerecord(recordfile::copy, sc.writestring().data());
        });
        sc.writestring().dropfront(doc::recordlength);
    }
}

void writelastrecord(copycontext& c) {
    scanstate& sc = c.scan;
    attempt(c.route, c.sites.lastrecord, [&] {
        if (sc.gathered) {
            // The record the copy ends in filled up with blanks, and a record of blanks
            // where it ends with a whole one, as the last record is written each on its own.
            const auto n = static_cast<std::size_t>(sc.writestring().length());
            const std::size_t length = doc::recordlength;
            const std::size_t blanks = length - (static_cast<std::size_t>(c.files.gatheredpart(recordfile::copy)) + n) % length;
            char* to = c.files.gatherbytes(recordfile::copy, n + blanks);
            std::memcpy(to, sc.writestring().data(), n);
            std::memset(to + n, doc::blank, blanks);
            return;
        }
        c.files.setrecord(recordfile::copy, sc.writestring().str());
        c.files.writenext(recordfile::copy);
    });
    // The run is complete: what an older, longer copy held after it goes. Apart from the
    // write, so that a retry does only what failed.
    attempt(c.route, c.sites.lastrecord, [&] { c.files.shortentowritten(recordfile::copy); });
}
