// The copy's writer: writestring written out as the copy's 255-byte records, each under its
// own failure site. Beneath it lies the copy's record file (recordfile::copy), a record at a
// time and each on the disk when written, or the shell's copy stream, in pieces of any
// length; the copy road sees the same few operations over either. Its calls throw as
// copy/copycontext.h says.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "copy/copycontext.h"
#include "records/copystream.h"

class copywriter {
public:
    explicit copywriter(recordfiles& f) : files(&f) {}
    explicit copywriter(copystream& s) : stream(&s), flushat(gatheredrecords * doc::recordlength) {}

    // writestring is written out once it holds this many characters: a record, or many where
    // nobody waits to see each on the disk.
    int flushlength() const { return flushat; }
    // Writes every whole record at the front of writestring; to the stream, all of it.
    void flush(copycontext& c);
    // Where nothing can fail but the copy's writes: the line up to the line end at check goes
    // on, with count characters of liner from position at (0-based, after the line end) put
    // as t. False, with nothing done, where liner could not take t.
    bool edit(copycontext& c, int at, int count, std::string_view t);
    // Writes the rest of writestring, filled up with blanks, as the last record, and ends the
    // copy after it.
    void finish(copycontext& c);

private:
    static constexpr int gatheredrecords = 16;  // records gathered before they go on together
    void moveline(copycontext& c);
    // The count characters of liner from position at (0-based) put as t, which is longer or
    // shorter, for a copy written in records: apart, since only a copy without a progress
    // line that is not the shell's takes it.
    [[gnu::noinline]] static void putover(scanstate& sc, int at, int count, std::string_view t);

    recordfiles* files = nullptr;
    copystream* stream = nullptr;
    int flushat = doc::recordlength;
};

// The line up to check on to writestring: writestring takes it (see roomyturn).
inline void copywriter::moveline(copycontext& c) {
    scanstate& sc = c.scan;
    sc.store.movesplitunchecked(sc.check);
    if (sc.writestring().length() >= flushat) flush(c);
}

// Inline, as it runs for every paragraph.
inline bool copywriter::edit(copycontext& c, int at, int count, std::string_view t) {
    scanstate& sc = c.scan;
    if (t.size() == static_cast<std::size_t>(count)) {
        if (count != 0) sc.store.linerover(at + 1, t);  // nothing moves
    } else if (stream != nullptr) {
        // writestring and liner up to at go on to the copy with t after them, and liner goes
        // on after the count characters, nothing moving in the store.
        const auto run = static_cast<std::size_t>(sc.writestring().length() + at);
        char* to = nullptr;
        attempt(c.route, c.sites.flushwrite, [&] { to = stream->room(run + t.size()); });
        std::memcpy(to, sc.writestring().data(), run);
        if (!t.empty()) copyshort(to + run, t.data(), t.size());
        sc.store.dropthrough(at + count);
        return true;
    } else if (sc.liner().length() - count + static_cast<int>(t.size()) <= maxtextlength) {
        putover(sc, at, count, t);
    } else {
        return false;
    }
    moveline(c);
    return true;
}
