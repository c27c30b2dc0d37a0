#include "copy/writeout.h"

#include <cstring>

void copywriter::flush(copycontext& c) {
    scanstate& sc = c.scan;
    if (stream != nullptr) {
        // All of writestring in one piece, taken whole or not at all, so a retry asks again.
        const auto n = static_cast<std::size_t>(sc.writestring().length());
        if (n == 0) return;
        attempt(c.route, c.sites.flushwrite,
                [&] { std::memcpy(stream->room(n), sc.writestring().data(), n); });
        sc.writestring().dropfront(static_cast<int>(n));
        return;
    }
    while (sc.writestring().length() >= doc::recordlength) {
        attempt(c.route, c.sites.flushwrite,
                [&] { files->writerecord(recordfile::copy, sc.writestring().data()); });
        sc.writestring().dropfront(doc::recordlength);
    }
}

void copywriter::putover(scanstate& sc, int at, int count, std::string_view t) {
    sc.liner().splice(at + 1, at + count, t);
}

void copywriter::finish(copycontext& c) {
    scanstate& sc = c.scan;
    if (stream != nullptr) {
        attempt(c.route, c.sites.lastrecord, [&] {
            // The record the copy ends in filled up with blanks, and a record of blanks where
            // it ends with a whole one, as the last record written on its own is.
            const auto n = static_cast<std::size_t>(sc.writestring().length());
            const std::size_t length = doc::recordlength;
            const std::size_t blanks = length - (stream->taken() % length + n) % length;
            char* to = stream->room(n + blanks);
            std::memcpy(to, sc.writestring().data(), n);
            std::memset(to + n, doc::blank, blanks);
        });
        return;
    }
    attempt(c.route, c.sites.lastrecord, [&] {
        files->setrecord(recordfile::copy, sc.writestring().str());
        files->writenext(recordfile::copy);
    });
    // The run is complete: what an older, longer copy held after it goes. Apart from the
    // write, so that a retry does only what failed.
    attempt(c.route, c.sites.lastrecord, [&] { files->shortentowritten(recordfile::copy); });
}
