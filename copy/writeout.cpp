#include "copy/writeout.h"

#include "copy/copycontext.h"

void flushrecords(copycontext& c) {
    scanstate& sc = c.scan;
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
