#include "copy/writeout.h"

#include "run/attempt.h"

void flushrecords(session& s) {
    scanstate& sc = s.run.scan;
    while (sc.writestring().length() >= doc::recordlength) {
        attempt(s, s.info.sites.flushwrite, [&] {
            writerecord(s.files, 2, sc.writestring().data());
        });
        sc.writestring().dropfront(doc::recordlength);
    }
}

void writelastrecord(session& s) {
    scanstate& sc = s.run.scan;
    attempt(s, s.info.sites.lastrecord, [&] {
        setrecord(s.files, 2, sc.writestring().str());
        writenext(s.files, 2);
    });
    // The run is complete: what an older, longer copy held after it goes. Apart from the
    // write, so that a retry does only what failed.
    attempt(s, s.info.sites.lastrecord, [&] { shortentowritten(s.files, 2); });
}
