#include "records/recordfiles.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/vectors.h"
#include "records/splitname.h"

using doc::blocksize;

namespace {

void check(int code) {
    if (code != err::none) throw failure{code};
}

void checklength(int length) {
    if (length < 1 || length > maxtextlength) throw failure{err::illegalcall};
}

// The blocks that hold any byte of the file as far as it is known; every later block is
// wholly past the end and reads as zero bytes without asking the disk.
std::uint64_t blocksheld(const filerecords& r) { return (r.filelength + blocksize - 1) / blocksize; }

std::uint8_t* blockof(filerecords& r, const recordspan& s, std::uint32_t b) {
    return r.cache.spanblocks() + static_cast<std::size_t>(b - s.first) * blocksize;
}

// Whether the blocks read ahead hold the record of span s whole, within the file.
inline bool wholeahead(const filerecords& r, const recordspan& s) {
    return s.first >= r.cache.windowfrom() && s.last < r.cache.windowend() && s.last < blocksheld(r);
}

// Takes the record of span s, which the blocks read ahead hold whole within the file, as
// the record read: record and kept block are left there rather than copied out.
inline void takeheld(filerecords& r, const recordspan& s) {
    r.cache.leaveahead(s.start, s.last);
    r.current = static_cast<std::uint16_t>(s.number);
}

// The number is free again; its buffers stay for the next file opened under it.
void vacate(filerecords& r) {
    r.current = 0;
    r.filelength = 0;
    r.writtenend = 0;
    r.cache.reset();
}

// Zero bytes in a record's blocks from position at to the end of its block, and on beyond
// it up to a block's length, for which the buffer has room after any record: one store of
// a fixed length, wherever the record ends.
inline void zeroafter(std::uint8_t* blocks, std::size_t at) { zeroblock(blocks + at); }

}  // namespace

recordfiles::recordfiles(drives& d, std::uint64_t limit) : table(d), disks(d), bytelimit(limit) {
    for (int n = 0; n <= maxrecordfile; ++n) files[static_cast<std::size_t>(n)].number = n;
}

filerecords& recordfiles::recordaccess(int number) {
    table.mustbeopen(number, filetable::use::records);
    return files[static_cast<std::size_t>(number)];
}

// The span of record number, or false when no record of that number can be read: the record
// number is 16 bits wide, and a record must begin below the byte limit.
inline bool recordfiles::spanof(const filerecords& r, std::uint32_t number, recordspan& s) const {
    if (number > 0xFFFF) return false;
    s.number = number;
    s.start = static_cast<std::uint64_t>(number - 1) * static_cast<std::uint64_t>(r.length);
    if (s.start >= bytelimit) return false;
    s.first = static_cast<std::uint32_t>(s.start / blocksize);
    s.last = static_cast<std::uint32_t>((s.start + static_cast<std::uint64_t>(r.length) - 1) / blocksize);
    return true;
}

// The span of the record after the current one, which must be one.
inline recordspan recordfiles::nextrecord(const filerecords& r) const {
    recordspan s{};
    if (!spanof(r, r.current + 1u, s)) throw failure{err::illegalcall};
    return s;
}

// --- opening -------------------------------------------------------------------------------

// Takes the handle just opened under number for u, its records of length bytes: every buffer
// in place before the table takes the number. The buffers of the file last opened under the
// number are taken over: a call that copies document after document sizes them once.
void recordfiles::take(int number, int handle, filetable::use u, int length) {
    filerecords& r = files[static_cast<std::size_t>(number)];
    table.take(number, handle, u, [&](int h) {
        std::uint64_t bytes = 0;
        check(disks.length(h, bytes));
        vacate(r);
        r.length = length;
        r.filelength = bytes;
        if (u == filetable::use::records) {
            r.record.assign(static_cast<std::size_t>(length), 0);
            r.cache.sizeblocks(length);
        } else if (bytes > 0) {
            // The plain open reads the first block at once, so a drive that cannot be read
            // fails here.
            check(disks.readblocks(h, 0, 1, r.cache.ownblock()));
            r.cache.keptown(0);
        } else {
            r.cache.keepzero(0);  // a block wholly past the end: zero bytes
        }
    });
    // Neither of two numbers that hold one file reads ahead, since a write through one
    // would not be seen in what the other read ahead.
    if (table.shared(number))
        table.eachsharer(number, [&](int other) { files[static_cast<std::size_t>(other)].cache.drop(); });
}

void recordfiles::openread(int number, const text& name) {
    table.mustbefree(number);
    take(number, table.open(splitname(name), false, false), filetable::use::plain, 0);
}

void recordfiles::openrecords(int number, const text& name, int length) {
    table.mustbefree(number);
    dosname n = splitname(name);
    checklength(length);
    take(number, table.open(n, true, true), filetable::use::records, length);
}

void recordfiles::openrecordsread(int number, const text& name, int length) {
    table.mustbefree(number);
    dosname n = splitname(name);
    checklength(length);
    take(number, table.open(n, false, false), filetable::use::records, length);
}

void recordfiles::takerecords(int number, int handle, int length) {
    table.mustbefree(number);
    checklength(length);
    take(number, handle, filetable::use::records, length);
}

// --- reading -------------------------------------------------------------------------------

// Reads the blocks from first on into the read-ahead buffer, at least count of them and as
// many more as the file holds up to readaheadblocks. False, with nothing kept, when the file
// does not read ahead or the read fails: the caller then reads its own blocks alone, so a
// fault in blocks after them is met only when their own record is read.
bool recordfiles::readahead(filerecords& r, std::uint32_t first, int count, std::uint64_t held) {
    r.cache.drop();
    if (table.shared(r.number)) return false;
    std::uint64_t rest = held - first;
    int want = static_cast<int>(std::min<std::uint64_t>(rest, readaheadblocks));
    if (want <= count) return false;  // nothing to read ahead of the record's own blocks
    std::uint8_t* into = nullptr;
    try {
        into = r.cache.refill(r.record, readaheadblocks);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (disks.readblocks(table.handle(r.number), first, want, into) != err::none) return false;
    r.cache.filled(first, static_cast<std::uint32_t>(want));
    return true;
}

// readnext for a record not served from the blocks read ahead: apart, so that one served
// from them costs no more than it needs.
[[gnu::noinline]] void recordfiles::fromdisk(filerecords& r, const recordspan& s, std::uint64_t held) {
    blockcache& c = r.cache;
    c.ownfirst();

    // Each covered block comes from the block kept from the last read or write, from the
    // blocks read ahead, or as zero bytes wholly past the end; the rest is read in one call.
    std::int64_t from = -1;
    std::int64_t to = -1;  // inclusive
    for (std::uint32_t b = s.first; b <= s.last; ++b) {
        std::uint8_t* into = blockof(r, s, b);
        if (b >= held)
            std::memset(into, 0, blocksize);
        else if (c.keeps(b))
            std::memcpy(into, c.kept(), blocksize);
        else if (c.inwindow(b))
            std::memcpy(into, c.windowblock(b), blocksize);
        else {
            if (from < 0) from = b;
            to = b;
        }
    }
    if (from >= 0) {
        auto first = static_cast<std::uint32_t>(from);
        int count = static_cast<int>(to - from + 1);
        if (readahead(r, first, count, held)) {
            std::memcpy(blockof(r, s, first), c.windowblock(first), static_cast<std::size_t>(count) * blocksize);
        } else {
            check(disks.readblocks(table.handle(r.number), first, count, blockof(r, s, first)));
        }
    }

    std::memcpy(r.record.data(), c.spanblocks() + s.offset(), r.record.size());
    c.recordowned();
    c.keepcopy(s.last, blockof(r, s, s.last));
    r.current = static_cast<std::uint16_t>(s.number);
}

// How many records from the one after the current one on, up to most of them, the blocks
// read ahead hold whole, as far as the blocks held go, up to the last record number and
// the last record start: counted rather than tried one by one.
int recordfiles::wholerun(const filerecords& r, int most) const {
    std::uint64_t length = static_cast<std::uint64_t>(r.length);
    std::uint64_t heldend = std::min<std::uint64_t>(r.cache.windowend(), blocksheld(r)) * blocksize;
    std::uint64_t last = std::min<std::uint64_t>({heldend / length, 0xFFFF, (bytelimit + length - 1) / length});
    return static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(most, 1)), last - r.current));
}

std::string_view recordfiles::readnext(int number, int most) {
    filerecords& r = recordaccess(number);
    recordspan s = nextrecord(r);
    if (!wholeahead(r, s)) {
        fromdisk(r, s, blocksheld(r));
        return {reinterpret_cast<const char*>(r.record.data()), r.record.size()};
    }
    // The records are left in the window, the last of them taken as the record read.
    const char* first = reinterpret_cast<const char*>(r.cache.windowat(s.start));
    int n = wholerun(r, most);
    if (n > 1) spanof(r, r.current + static_cast<std::uint32_t>(n), s);
    takeheld(r, s);
    return {first, static_cast<std::size_t>(n) * static_cast<std::size_t>(r.length)};
}

// --- writing -------------------------------------------------------------------------------

void recordfiles::setrecord(int number, std::string_view t) {
    if (!filetable::innumbers(number)) return;
    filerecords& r = files[static_cast<std::size_t>(number)];
    if (r.record.empty()) return;  // no record buffer: the number is not open for records
    std::size_t n = std::min(t.size(), r.record.size());
    r.cache.recordowned();  // written over whole
    std::memcpy(r.record.data(), t.data(), n);
    std::memset(r.record.data() + n, doc::blank, r.record.size() - n);
}

// The blocks that the record after the current one covers in part keep the bytes around
// it: the kept block when it is that block, zero bytes when it lies wholly past the end of
// the file, else what the disk holds. The blocks that must be read are read in one call;
// the blocks between, wholly the record's, need nothing before the record is copied in.
// Apart, and taking the span anew, so that the record after the one just written, which
// needs none of this, costs no more than it needs.
[[gnu::noinline]] void recordfiles::fillparts(filerecords& r) {
    const recordspan s = nextrecord(r);
    blockcache& c = r.cache;
    std::uint64_t held = blocksheld(r);
    std::uint8_t* blocks = c.spanblocks();
    std::size_t endbyte = s.offset() + static_cast<std::size_t>(r.length);  // in blocks
    bool headpart = s.offset() != 0;
    bool tailpart = endbyte % blocksize != 0;
    std::int64_t from = -1;
    std::int64_t to = -1;
    auto partial = [&](std::uint32_t b) {
        std::uint8_t* into = blockof(r, s, b);
        if (c.keeps(b)) {
            // A write leaves the kept block first in blocks: in place for a record after it.
            const std::uint8_t* kept = c.kept();
            if (kept != into) std::memcpy(into, kept, blocksize);
        } else if (b >= held) {
            // Past the end: the bytes after the record are zero, those before it too when
            // the record begins inside this block.
            if (b == s.first)
                std::memset(into, 0, blocksize);
            else
                zeroafter(blocks, endbyte);
        } else {
            if (from < 0 || b < from) from = b;
            if (b > to) to = b;
        }
    };
    if (headpart) partial(s.first);
    if (tailpart && (s.last != s.first || !headpart)) partial(s.last);
    if (from >= 0) {
        int code = disks.readblocks(table.handle(r.number), static_cast<std::uint32_t>(from),
                                    static_cast<int>(to - from + 1), blockof(r, s, static_cast<std::uint32_t>(from)));
        if (code != err::none) {
            c.forgetfirst();
            throw failure{code};
        }
    }
}

// Writes length bytes from data as record current + 1, wherever it lies, with the bytes
// around it in the blocks it covers in part as they were (see writenext).
inline void recordfiles::putnext(filerecords& r, const std::uint8_t* data) {
    const recordspan s = nextrecord(r);
    blockcache& c = r.cache;
    c.drop();  // what was read ahead may be written over now
    std::uint8_t* blocks = c.spanblocks();
    std::size_t endbyte = s.offset() + static_cast<std::size_t>(r.length);  // in blocks
    bool tailpart = endbyte % blocksize != 0;
    // The record after the one just written, as record after record of a copy is: its
    // first block stands in place, and its last block, if it covers that in part, lies past
    // the end, zero bytes after the record.
    if (s.offset() != 0 && s.last != s.first && c.standsfirst(s.first) && (!tailpart || s.last >= blocksheld(r))) {
        if (r.length == doc::recordlength) {
            putrecord(blocks + s.offset(), data);  // the zeros after it too
        } else {
            if (tailpart) zeroafter(blocks, endbyte);
            std::memcpy(blocks + s.offset(), data, static_cast<std::size_t>(r.length));
        }
    } else {
        fillparts(r);
        std::memcpy(blocks + s.offset(), data, static_cast<std::size_t>(r.length));
    }
    if (int code = disks.writeblocks(table.handle(r.number), s.first, s.count(), blocks); code != err::none)
        writefailed(r, code, false);

    r.filelength = std::max<std::uint64_t>(r.filelength, (s.last + 1ull) * blocksize);
    r.writtenend = (s.last + 1ull) * blocksize;
    // The last block is kept first in blocks rather than copied out and in again.
    if (s.last != s.first) copyblock(blocks, blockof(r, s, s.last));
    c.keepfirst(s.last);
    r.current = static_cast<std::uint16_t>(s.number);
    if (table.shared(r.number)) forgetblocks(r);
}

// After a write to a shared file: the other numbers that hold it no longer know any block
// of it, since the one they kept may be one just written over; they also learn its length.
void recordfiles::forgetblocks(const filerecords& r) {
    table.eachsharer(r.number, [&](int number) {
        filerecords& other = files[static_cast<std::size_t>(number)];
        other.cache.forget();
        other.cache.drop();
        other.filelength = std::max(other.filelength, r.filelength);
    });
}

// A write of the file's blocks that failed with code. A full disk closes the file at once:
// the system records what was written so far, and the number is free again. Else, unless
// keep, the kept block standing first in blocks was being written over, and the next record
// that wants it reads it again.
[[gnu::cold, gnu::noinline]] void recordfiles::writefailed(filerecords& r, int code, bool keep) {
    if (code == err::diskfull) {
        table.close(r.number);
        vacate(r);
    } else if (!keep) {
        r.cache.forgetfirst();
    }
    throw failure{code};
}

void recordfiles::writenext(int number) {
    filerecords& r = recordaccess(number);
    r.cache.ownahead(r.record);
    putnext(r, r.record.data());
}

void recordfiles::writerecord(int number, const char* data) {
    putnext(recordaccess(number), reinterpret_cast<const std::uint8_t*>(data));
}

// The bytes of the last block written after the last record are zero bytes, as in a new
// file, however an older file filled them: the block is written again only when they are not.
void recordfiles::zerotail(filerecords& r) {
    std::uint64_t end = static_cast<std::uint64_t>(r.current) * static_cast<std::uint64_t>(r.length);
    std::size_t tail = static_cast<std::size_t>(end % blocksize);
    if (r.current == 0 || tail == 0 || r.writtenend != end - tail + blocksize) return;
    auto last = static_cast<std::uint32_t>(end / blocksize);
    std::array<std::uint8_t, blocksize> b{};
    if (r.cache.keeps(last))
        std::memcpy(b.data(), r.cache.kept(), blocksize);
    else
        check(disks.readblocks(table.handle(r.number), last, 1, b.data()));
    bool zero = std::all_of(b.begin() + static_cast<std::ptrdiff_t>(tail), b.end(),
                            [](std::uint8_t c) { return c == 0; });
    if (zero) return;
    std::memset(b.data() + tail, 0, blocksize - tail);
    // The kept block is not this one's bytes until the write is done.
    if (int code = disks.writeblocks(table.handle(r.number), last, 1, b.data()); code != err::none)
        writefailed(r, code, true);
    r.cache.drop();
    r.cache.keepcopy(last, b.data());
}

void recordfiles::shortentowritten(int number) {
    filerecords& r = recordaccess(number);
    zerotail(r);
    if (r.filelength <= r.writtenend) return;
    check(disks.shorten(table.handle(number), r.writtenend));
    r.filelength = r.writtenend;
    r.cache.drop();
    if (r.cache.keptat() >= 0 && static_cast<std::uint64_t>(r.cache.keptat()) * blocksize >= r.writtenend)
        r.cache.forget();
}

// --- the table's own -----------------------------------------------------------------------

void recordfiles::closeall() {
    for (int number = 1; number <= table.highestopened(); ++number)
        if (table.usage(number) != filetable::use::closed) vacate(files[static_cast<std::size_t>(number)]);
    table.closeall();
}

bool recordfiles::holdalone(int number) { return table.holdalone(number); }

bool recordfiles::stillnamed(int number) { return table.stillnamed(number); }

fileidentity recordfiles::identity(int number) { return table.identity(number); }
