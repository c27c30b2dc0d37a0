#include "copy/writeout.h"

#include <algorithm>

#include "copy/copycontext.h"

namespace {

// Records gathered before they go on together.
constexpr int gatheredrecords = 16;

}  // namespace

void flushrecords(copycontext& c) {
    scanstate& sc = c.scan;
    if (c.files.gathers(recordfile::copy)) {
        // All the whole records in one call; a retry goes on after those the failed call took.
        sc.flushlength = gatheredrecords * doc::recordlength;
        const int whole = sc.writestring().length() / doc::recordlength;
        if (whole == 0) return;
        const int before = c.files.current(recordfile::copy);
        attempt(c.route, c.sites.flushwrite, [&] {
            int taken = std::max(0, c.files.current(recordfile::copy) - before);
            c.files.writerecords(recordfile::copy, sc.writestring().data() + taken * doc::recordlength,
                                 whole - taken);
        });
        sc.writestring().dropfront(whole * doc::recordlength);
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
        c.files.setrecord(recordfile::copy, sc.writestring().str());
        c.files.writenext(recordfile::copy);
    });
    // The run is complete: what an older, longer copy held after it goes. Apart from the
    // write, so that a retry does only what failed.
    attempt(c.route, c.sites.lastrecord, [&] { c.files.shortentowritten(recordfile::copy); });
}
