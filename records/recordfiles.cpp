#include "records/recordfiles.h"

#include <algorithm>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PARNO_WIDE_RECORDS 1
#endif

#include "records/splitname.h"

using doc::blocksize;

namespace {

void check(int code) {
    if (code != err::none) throw failure{code};
}

bool innumbers(int number) { return number >= 1 && number <= maxrecordfile; }

#if PARNO_WIDE_RECORDS
// Whether the processor has 32-byte vectors, asked once.
const bool widevectors = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

// A record of the document format's length into the blocks at at, then zero bytes up to a
// block's length after it, in 32-byte moves: a record after record of the copy pays a few
// instructions for them rather than a call of memcpy and a block of stores.
[[gnu::target("avx2,tune=haswell")]] void putrecord(std::uint8_t* at, const std::uint8_t* data) {
    static_assert(doc::recordlength == 255 && doc::blocksize == 128);
    auto* to = reinterpret_cast<__m256i*>(at);
    auto* from = reinterpret_cast<const __m256i*>(data);
    __m256i a = _mm256_loadu_si256(from), b = _mm256_loadu_si256(from + 1);
    __m256i c = _mm256_loadu_si256(from + 2), d = _mm256_loadu_si256(from + 3);
    __m256i e = _mm256_loadu_si256(from + 4), f = _mm256_loadu_si256(from + 5);
    __m256i g = _mm256_loadu_si256(from + 6);
    __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 223));  // over g
    _mm256_storeu_si256(to, a), _mm256_storeu_si256(to + 1, b);
    _mm256_storeu_si256(to + 2, c), _mm256_storeu_si256(to + 3, d);
    _mm256_storeu_si256(to + 4, e), _mm256_storeu_si256(to + 5, f);
    _mm256_storeu_si256(to + 6, g);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 223), h);
    auto* tail = reinterpret_cast<__m256i*>(at + 255);
    const __m256i zero = _mm256_setzero_si256();
    _mm256_storeu_si256(tail, zero), _mm256_storeu_si256(tail + 1, zero);
    _mm256_storeu_si256(tail + 2, zero), _mm256_storeu_si256(tail + 3, zero);
}

[[gnu::target("avx2,tune=haswell")]] void copyblock(std::uint8_t* at, const std::uint8_t* data) {
    auto* to = reinterpret_cast<__m256i*>(at);
    auto* from = reinterpret_cast<const __m256i*>(data);
    __m256i a = _mm256_loadu_si256(from), b = _mm256_loadu_si256(from + 1);
    __m256i c = _mm256_loadu_si256(from + 2), d = _mm256_loadu_si256(from + 3);
    _mm256_storeu_si256(to, a), _mm256_storeu_si256(to + 1, b);
    _mm256_storeu_si256(to + 2, c), _mm256_storeu_si256(to + 3, d);
}
#endif

}  // namespace

recordfiles::file& recordfiles::freenumber(int number) {
    if (!innumbers(number)) throw failure{err::badfilenumber};
    file& r = files[static_cast<std::size_t>(number)];
    if (r.state != file::mode::closed) throw failure{err::alreadyopen};
    return r;
}

recordfiles::file& recordfiles::recordaccess(int number) {
    if (!innumbers(number)) throw failure{err::badfilenumber};
    file& r = files[static_cast<std::size_t>(number)];
    if (r.state != file::mode::records) throw failure{err::badfilemode};
    return r;
}

// The blocks that the record after the current one covers.
struct recordfiles::span {
    std::uint32_t number;  // the record, from 1
    std::uint64_t start;   // its first byte
    std::uint32_t first;   // its first block
    std::uint32_t last;    // its last block
    int count() const { return static_cast<int>(last - first + 1); }
    std::size_t offset() const { return static_cast<std::size_t>(start % blocksize); }
};

inline recordfiles::span recordfiles::nextrecord(const file& r) const {
    // The current record is a 16-bit number: it can go no further than 65535.
    if (r.current == 0xFFFF) throw failure{err::illegalcall};
    span s{};
    s.number = r.current + 1u;
    s.start = static_cast<std::uint64_t>(s.number - 1) * static_cast<std::uint64_t>(r.length);
    if (s.start >= bytelimit) throw failure{err::illegalcall};
    std::uint64_t end = s.start + static_cast<std::uint64_t>(r.length);
    s.first = static_cast<std::uint32_t>(s.start / blocksize);
    s.last = static_cast<std::uint32_t>((end - 1) / blocksize);
    return s;
}

// The blocks that hold any byte of the file as far as it is known; every later block is
// wholly past the end and reads as zero bytes without asking the disk.
std::uint64_t recordfiles::blocksheld(const file& r) {
    return (r.filelength + blocksize - 1) / blocksize;
}

std::uint8_t* recordfiles::blockof(file& r, const span& s, std::uint32_t b) {
    return r.blocks.data() + static_cast<std::size_t>(b - s.first) * blocksize;
}

void recordfiles::keeplastblock(file& r, const span& s) {
    std::memcpy(r.block.data(), blockof(r, s, s.last), blocksize);
    r.blockat = s.last;
    r.blockahead = -1;
    r.blockfirst = false;
}

// The block kept from the last read or write, wherever it stands.
const std::uint8_t* recordfiles::keptblock(const file& r) {
    if (r.blockfirst) return r.blocks.data();
    return r.blockahead >= 0 ? r.ahead.data() + r.blockahead : r.block.data();
}

// Copies the kept block out of blocks before blocks is read into.
void recordfiles::ownfirstblock(file& r) {
    if (!r.blockfirst) return;
    std::memcpy(r.block.data(), r.blocks.data(), blocksize);
    r.blockfirst = false;
}

// Copies what is left in the read-ahead buffer into the record buffer and the kept block,
// before the buffer is read into again.
void recordfiles::ownahead(file& r) {
    if (r.recordahead >= 0)
        std::memcpy(r.record.data(), r.ahead.data() + r.recordahead, r.record.size());
    if (r.blockahead >= 0) std::memcpy(r.block.data(), r.ahead.data() + r.blockahead, blocksize);
    r.recordahead = -1;
    r.blockahead = -1;
}

// Reads the blocks from first on into the read-ahead buffer, at least count of them and as
// many more as the file holds up to readaheadblocks. False, with nothing kept, when the file
// does not read ahead or the read fails: the caller then reads its own blocks alone, so a
// fault in blocks after them is met only when their own record is read.
bool recordfiles::readahead(file& r, std::uint32_t first, int count, std::uint64_t held) {
    r.aheadcount = 0;
    if (r.shared) return false;
    std::uint64_t rest = held - first;
    int want = static_cast<int>(std::min<std::uint64_t>(rest, readaheadblocks));
    if (want <= count) return false;  // nothing to read ahead of the record's own blocks
    try {
        if (r.ahead.empty()) r.ahead.grow(static_cast<std::size_t>(readaheadblocks) * blocksize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ownahead(r);
    if (disks.readblocks(r.handle, first, want, r.ahead.data()) != err::none) return false;
    r.aheadfrom = first;
    r.aheadcount = static_cast<std::uint32_t>(want);
    return true;
}

// Serves the record straight from the blocks read ahead when they hold every block of it
// that the file holds; the rest of it lies wholly past the end and reads as zero bytes.
bool recordfiles::fromahead(file& r, const span& s, std::uint64_t held) {
    if (r.aheadcount == 0 || s.first < r.aheadfrom) return false;
    std::uint64_t aheadend = r.aheadfrom + static_cast<std::uint64_t>(r.aheadcount);
    if (s.last < aheadend && s.last < held) {
        r.blockfirst = false;
        // Every block of the record was read ahead: record and block are left there.
        r.recordahead = static_cast<std::int64_t>(s.start - static_cast<std::uint64_t>(r.aheadfrom) * blocksize);
        r.blockahead = static_cast<std::int64_t>(s.last - r.aheadfrom) * blocksize;
        r.blockat = s.last;
        r.current = static_cast<std::uint16_t>(s.number);
        return true;
    }
    std::uint64_t needed = std::min<std::uint64_t>(s.last + 1ull, held);  // exclusive
    if (needed > aheadend) return false;
    std::uint64_t from = s.start - static_cast<std::uint64_t>(r.aheadfrom) * blocksize;
    std::uint64_t have = std::min<std::uint64_t>(aheadend * blocksize, held * blocksize);
    std::size_t length = r.record.size();
    std::size_t served =
        s.start >= have ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(length, have - s.start));
    if (served == length) {
        r.recordahead = static_cast<std::int64_t>(from);
    } else {
        std::memcpy(r.record.data(), r.ahead.data() + from, served);
        std::memset(r.record.data() + served, 0, length - served);
        r.recordahead = -1;
    }
    r.blockfirst = false;
    if (s.last < aheadend) {
        r.blockahead = static_cast<std::int64_t>(s.last - r.aheadfrom) * blocksize;
    } else {
        std::memset(r.block.data(), 0, blocksize);  // wholly past the end
        r.blockahead = -1;
    }
    r.blockat = s.last;
    r.current = static_cast<std::uint16_t>(s.number);
    return true;
}

// Marks the file shared when another open number holds the same file: neither reads ahead
// then, since a write through one would not be seen in what the other read ahead.
void recordfiles::notesharing(file& r) {
    for (auto& other : inuse()) {
        if (&other == &r || other.state == file::mode::closed) continue;
        if (other.identity == r.identity) {
            other.shared = true;
            other.aheadcount = 0;
            r.shared = true;
        }
    }
}

// After a write to a shared file: the other numbers that hold it no longer know any block
// of it, since the one they kept may be one just written over; they also learn its length.
void recordfiles::forgetblocks(const file& r) {
    for (auto& other : inuse()) {
        if (&other == &r || other.state == file::mode::closed) continue;
        if (other.identity != r.identity) continue;
        other.blockat = -1;
        other.blockfirst = false;
        other.aheadcount = 0;
        other.filelength = std::max(other.filelength, r.filelength);
    }
}

// The number is free again; its buffers stay for the next file opened under it.
void recordfiles::vacate(file& r) {
    file empty;
    empty.record = std::move(r.record);
    empty.blocks = std::move(r.blocks);
    empty.ahead = std::move(r.ahead);
    r = std::move(empty);
}

// A file that has just been opened: every buffer in place before the number is taken.
void recordfiles::takenumber(file& r, int handle, file::mode state, int length) {
    try {
        std::uint64_t bytes = 0;
        int code = disks.length(handle, bytes);
        if (code != err::none) {
            disks.close(handle);
            throw failure{code};
        }
        file fresh;
        // The buffers of the file last opened under the number are taken over: a call that
        // copies document after document sizes them once.
        fresh.record = std::move(r.record);
        fresh.blocks = std::move(r.blocks);
        fresh.ahead = std::move(r.ahead);
        fresh.state = state;
        fresh.handle = handle;
        fresh.length = length;
        fresh.filelength = bytes;
        if (state == file::mode::records) {
            fresh.record.assign(static_cast<std::size_t>(length), 0);
            // One block more than a record can cover, so that the rest of the last block
            // after a record is zeroed as a whole block's length.
            fresh.blocks.assign(static_cast<std::size_t>(length / blocksize + 3) * blocksize, 0);
        } else if (bytes > 0) {
            // The plain open reads the first block at once, so a drive that cannot be read
            // fails here.
            code = disks.readblocks(handle, 0, 1, fresh.block.data());
            if (code != err::none) {
                disks.close(handle);
                throw failure{code};
            }
            fresh.blockat = 0;
        } else {
            fresh.blockat = 0;  // a block wholly past the end: zero bytes
        }
        fresh.identity = disks.identity(handle);
        r = std::move(fresh);
        highest = std::max(highest, static_cast<int>(&r - files.data()));
        notesharing(r);
    } catch (const std::bad_alloc&) {
        disks.close(handle);
        throw failure{err::outofmemory};
    }
}

void recordfiles::openread(int number, const text& name) {
    file& r = freenumber(number);
    dosname n = splitname(name);
    int handle = -1;
    check(disks.openexisting(n, false, handle));
    takenumber(r, handle, file::mode::reading, 0);
}

void recordfiles::openrecords(int number, const text& name, int length) {
    file& r = freenumber(number);
    dosname n = splitname(name);
    if (length < 1 || length > maxtextlength) throw failure{err::illegalcall};
    int handle = -1;
    int code = disks.openexisting(n, true, handle);
    if (code == err::filenotfound) code = disks.create(n, handle);
    check(code);
    takenumber(r, handle, file::mode::records, length);
}

void recordfiles::takerecords(int number, int handle, int length) {
    file& r = freenumber(number);
    if (length < 1 || length > maxtextlength) throw failure{err::illegalcall};
    takenumber(r, handle, file::mode::records, length);
}

void recordfiles::openrecordsread(int number, const text& name, int length) {
    file& r = freenumber(number);
    dosname n = splitname(name);
    if (length < 1 || length > maxtextlength) throw failure{err::illegalcall};
    int handle = -1;
    check(disks.openexisting(n, false, handle));
    takenumber(r, handle, file::mode::records, length);
}

// readnext for a record not served from the blocks read ahead: apart, so that one served
// from them costs no more than it needs.
[[gnu::noinline]] void recordfiles::fromdisk(file& r, const span& s, std::uint64_t held) {
    ownfirstblock(r);

    // Each covered block comes from the block kept from the last read or write, from the
    // blocks read ahead, or as zero bytes wholly past the end; the rest is read in one call.
    std::int64_t from = -1;
    std::int64_t to = -1;  // inclusive
    auto inahead = [&](std::uint32_t b) {
        return r.aheadcount > 0 && b >= r.aheadfrom && b - r.aheadfrom < r.aheadcount;
    };
    for (std::uint32_t b = s.first; b <= s.last; ++b) {
        std::uint8_t* into = blockof(r, s, b);
        if (b >= held)
            std::memset(into, 0, blocksize);
        else if (static_cast<std::int64_t>(b) == r.blockat)
            std::memcpy(into, keptblock(r), blocksize);
        else if (inahead(b))
            std::memcpy(into, r.ahead.data() + static_cast<std::size_t>(b - r.aheadfrom) * blocksize,
                        blocksize);
        else {
            if (from < 0) from = b;
            to = b;
        }
    }
    if (from >= 0) {
        auto first = static_cast<std::uint32_t>(from);
        int count = static_cast<int>(to - from + 1);
        if (readahead(r, first, count, held)) {
            std::memcpy(blockof(r, s, first), r.ahead.data(), static_cast<std::size_t>(count) * blocksize);
        } else {
            check(disks.readblocks(r.handle, first, count, blockof(r, s, first)));
        }
    }

    std::memcpy(r.record.data(), r.blocks.data() + s.offset(), r.record.size());
    r.recordahead = -1;
    keeplastblock(r, s);
    r.current = static_cast<std::uint16_t>(s.number);
}

void recordfiles::readnext(int number) {
    file& r = recordaccess(number);
    span s = nextrecord(r);
    std::uint64_t held = blocksheld(r);
    if (!fromahead(r, s, held)) fromdisk(r, s, held);
}

std::string_view recordfiles::recordview(int number) const {
    if (!innumbers(number)) return {};
    const file& r = files[static_cast<std::size_t>(number)];
    const std::uint8_t* bytes = r.recordahead >= 0 ? r.ahead.data() + r.recordahead : r.record.data();
    return {reinterpret_cast<const char*>(bytes), r.record.size()};
}

void recordfiles::setrecord(int number, std::string_view t) {
    if (!innumbers(number)) return;
    file& r = files[static_cast<std::size_t>(number)];
    if (r.record.empty()) return;  // no record buffer: the number is not open for records
    std::size_t n = std::min(t.size(), r.record.size());
    r.recordahead = -1;  // written over whole
    std::memcpy(r.record.data(), t.data(), n);
    std::memset(r.record.data() + n, doc::blank, r.record.size() - n);
}

// Zero bytes in blocks from position at to the end of its block, and on beyond it up to a
// block's length, for which the buffer has room after any record: one store of a fixed
// length, wherever the record ends.
inline void recordfiles::zeroafter(file& r, std::size_t at) {
#if defined(__SSE2__)
    // Eight stores of sixteen bytes; the compiler's own memset of a block is a string
    // store, which takes longer than the record it follows.
    static_assert(blocksize == 128);
    auto* p = reinterpret_cast<__m128i*>(r.blocks.data() + at);
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(p, zero);
    _mm_storeu_si128(p + 1, zero);
    _mm_storeu_si128(p + 2, zero);
    _mm_storeu_si128(p + 3, zero);
    _mm_storeu_si128(p + 4, zero);
    _mm_storeu_si128(p + 5, zero);
    _mm_storeu_si128(p + 6, zero);
    _mm_storeu_si128(p + 7, zero);
#else
    std::memset(r.blocks.data() + at, 0, blocksize);
#endif
}

// Writes length bytes from data as record current + 1 (see writenext).
void recordfiles::putnext(file& r, const std::uint8_t* data) {
    span s = nextrecord(r);
    // The record after the one just written, at the end of the file, as record after
    // record of a copy is: apart, so that it costs no more than it needs.
    if (r.blockfirst && r.blockat == s.first && s.last != s.first && s.offset() != 0 && !r.shared &&
        s.last >= blocksheld(r)) {
        putatend(r, s, data);
        return;
    }
    putover(r, data);
}

// A write of the file's blocks that failed with code. A full disk closes the file at once:
// the system records what was written so far, and the number is free again. Else, unless
// keep, the kept block standing first in blocks was being written over, and the next record
// that wants it reads it again.
[[gnu::cold, gnu::noinline]] void recordfiles::writefailed(file& r, int code, bool keep) {
    if (code == err::diskfull) {
        disks.close(r.handle);
        vacate(r);
    } else if (!keep) {
        forgetfirst(r);
    }
    throw failure{code};
}

// The kept block standing first in blocks is being written over: the next record that wants
// it reads it again.
void recordfiles::forgetfirst(file& r) {
    if (r.blockfirst) {
        r.blockfirst = false;
        r.blockat = -1;
    }
}

// The record of span s after the one just written, its first block standing first in
// blocks and the rest of it past the end of the file.
inline void recordfiles::putatend(file& r, const span& s, const std::uint8_t* data) {
    r.aheadcount = 0;  // what was read ahead may be written over now
#if PARNO_WIDE_RECORDS
    bool wide = widevectors && r.length == doc::recordlength;
    if (wide) {
        putrecord(r.blocks.data() + s.offset(), data);
    } else
#endif
    {
        zeroafter(r, s.offset() + static_cast<std::size_t>(r.length));
        std::memcpy(r.blocks.data() + s.offset(), data, static_cast<std::size_t>(r.length));
    }
    int code = disks.writeblocks(r.handle, s.first, s.count(), r.blocks.data());
    if (code != err::none) writefailed(r, code, false);
    r.filelength = (s.last + 1ull) * blocksize;
    r.writtenend = r.filelength;
#if PARNO_WIDE_RECORDS
    if (wide)
        copyblock(r.blocks.data(), blockof(r, s, s.last));
    else
#endif
        std::memcpy(r.blocks.data(), blockof(r, s, s.last), blocksize);
    r.blockat = s.last;
    r.blockahead = -1;
    r.current = static_cast<std::uint16_t>(s.number);
}

// Writes length bytes from data as record current + 1, wherever it lies, over what the
// blocks it covers in part hold: apart, and taking its span anew rather than from putnext, so
// that the record at the end costs no more than it needs.
[[gnu::noinline]] void recordfiles::putover(file& r, const std::uint8_t* data) {
    const span s = nextrecord(r);
    r.aheadcount = 0;  // what was read ahead may be written over now

    // A block the record covers only in part keeps the bytes around the record: the kept
    // block when it is that block, zero bytes when it lies wholly past the end of the file,
    // else what the disk holds. The blocks that must be read are read in one call; the
    // blocks between, wholly the record's, need nothing before the record is copied in.
    std::uint64_t held = blocksheld(r);
    std::size_t endbyte = s.offset() + static_cast<std::size_t>(r.length);  // in blocks
    bool headpart = s.offset() != 0;
    bool tailpart = endbyte % blocksize != 0;
    std::int64_t from = -1;
    std::int64_t to = -1;
    auto partial = [&](std::uint32_t b) {
        std::uint8_t* into = blockof(r, s, b);
        if (static_cast<std::int64_t>(b) == r.blockat) {
            // A write leaves the kept block first in blocks: in place for a record after it.
            const std::uint8_t* kept = keptblock(r);
            if (kept != into) std::memcpy(into, kept, blocksize);
        } else if (b >= held) {
            // Past the end: the bytes after the record are zero, those before it too when
            // the record begins inside this block.
            if (b == s.first)
                std::memset(into, 0, blocksize);
            else
                zeroafter(r, endbyte);
        } else {
            if (from < 0 || b < from) from = b;
            if (b > to) to = b;
        }
    };
    if (headpart && s.last != s.first && r.blockfirst && r.blockat == s.first &&
        (!tailpart || s.last >= held)) {
        // The record after the one just written: its first block stands in place, and its
        // last block, if it covers that in part, lies past the end.
        if (tailpart) zeroafter(r, endbyte);
    } else {
        if (headpart) partial(s.first);
        if (tailpart && (s.last != s.first || !headpart)) partial(s.last);
    }
    if (from >= 0) {
        int code = disks.readblocks(r.handle, static_cast<std::uint32_t>(from),
                                      static_cast<int>(to - from + 1),
                                      blockof(r, s, static_cast<std::uint32_t>(from)));
        if (code != err::none) {
            forgetfirst(r);
            throw failure{code};
        }
    }
    std::memcpy(r.blocks.data() + s.offset(), data, static_cast<std::size_t>(r.length));
    if (int code = disks.writeblocks(r.handle, s.first, s.count(), r.blocks.data()); code != err::none)
        writefailed(r, code, false);

    r.filelength = std::max<std::uint64_t>(r.filelength, (s.last + 1ull) * blocksize);
    r.writtenend = (s.last + 1ull) * blocksize;
    // The last block is kept first in blocks rather than copied out and in again.
    if (s.last != s.first) std::memcpy(r.blocks.data(), blockof(r, s, s.last), blocksize);
    r.blockat = s.last;
    r.blockahead = -1;
    r.blockfirst = true;
    r.current = static_cast<std::uint16_t>(s.number);
    if (r.shared) forgetblocks(r);
}

void recordfiles::writenext(int number) {
    file& r = recordaccess(number);
    ownahead(r);
    putnext(r, r.record.data());
}

void recordfiles::writerecord(int number, const char* data) {
    putnext(recordaccess(number), reinterpret_cast<const std::uint8_t*>(data));
}

// Whether the blocks read ahead hold the record of span s whole, within the file.
bool recordfiles::wholeahead(const file& r, const span& s) {
    std::uint64_t aheadend = r.aheadfrom + static_cast<std::uint64_t>(r.aheadcount);
    return s.first >= r.aheadfrom && s.last < aheadend && s.last < blocksheld(r);
}

// The span of record number, or false when no record of that number can be read.
bool recordfiles::spanof(const file& r, std::uint32_t number, span& s) const {
    if (number > 0xFFFF) return false;
    s.number = number;
    s.start = static_cast<std::uint64_t>(number - 1) * static_cast<std::uint64_t>(r.length);
    if (s.start >= bytelimit) return false;
    s.first = static_cast<std::uint32_t>(s.start / blocksize);
    s.last = static_cast<std::uint32_t>((s.start + static_cast<std::uint64_t>(r.length) - 1) / blocksize);
    return true;
}

std::string_view recordfiles::heldahead(int number, int most) const {
    if (!innumbers(number)) return {};
    const file& r = files[static_cast<std::size_t>(number)];
    if (r.state != file::mode::records || r.aheadcount == 0) return {};
    span first{};
    if (!spanof(r, r.current + 1u, first) || !wholeahead(r, first)) return {};
    // The records after the first are whole ahead as far as the blocks held go, up to the
    // last record number and the last record start: counted rather than tried one by one.
    std::uint64_t length = static_cast<std::uint64_t>(r.length);
    std::uint64_t heldend =
        std::min<std::uint64_t>(r.aheadfrom + static_cast<std::uint64_t>(r.aheadcount), blocksheld(r)) * blocksize;
    std::uint64_t last = std::min<std::uint64_t>({heldend / length, 0xFFFF, (bytelimit + length - 1) / length});
    int n = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(most, 1)), last - r.current));
    const std::uint8_t* at = r.ahead.data() + (first.start - static_cast<std::uint64_t>(r.aheadfrom) * blocksize);
    return {reinterpret_cast<const char*>(at), static_cast<std::size_t>(n) * static_cast<std::size_t>(r.length)};
}

void recordfiles::takeahead(int number, int n) {
    if (!innumbers(number) || n <= 0) return;
    file& r = files[static_cast<std::size_t>(number)];
    span s{};
    if (!spanof(r, r.current + static_cast<std::uint32_t>(n), s)) return;
    // As readnext leaves a record served from the blocks read ahead.
    r.blockfirst = false;
    r.recordahead = static_cast<std::int64_t>(s.start - static_cast<std::uint64_t>(r.aheadfrom) * blocksize);
    r.blockahead = static_cast<std::int64_t>(s.last - r.aheadfrom) * blocksize;
    r.blockat = s.last;
    r.current = static_cast<std::uint16_t>(s.number);
}

// The bytes of the last block written after the last record are zero bytes, as in a new
// file, however an older file filled them: the block is written again only when they are not.
void recordfiles::zerotail(file& r) {
    std::uint64_t end = static_cast<std::uint64_t>(r.current) * static_cast<std::uint64_t>(r.length);
    std::size_t tail = static_cast<std::size_t>(end % blocksize);
    if (r.current == 0 || tail == 0 || r.writtenend != end - tail + blocksize) return;
    auto last = static_cast<std::uint32_t>(end / blocksize);
    std::array<std::uint8_t, blocksize> b{};
    if (r.blockat == static_cast<std::int64_t>(last))
        std::memcpy(b.data(), keptblock(r), blocksize);
    else
        check(disks.readblocks(r.handle, last, 1, b.data()));
    bool zero = std::all_of(b.begin() + static_cast<std::ptrdiff_t>(tail), b.end(),
                            [](std::uint8_t c) { return c == 0; });
    if (zero) return;
    std::memset(b.data() + tail, 0, blocksize - tail);
    // The kept block is not this one's bytes until the write is done.
    if (int code = disks.writeblocks(r.handle, last, 1, b.data()); code != err::none) writefailed(r, code, true);
    r.aheadcount = 0;
    std::memcpy(r.block.data(), b.data(), blocksize);
    r.blockat = last;
    r.blockahead = -1;
    r.blockfirst = false;
}

void recordfiles::shortentowritten(int number) {
    file& r = recordaccess(number);
    zerotail(r);
    if (r.filelength <= r.writtenend) return;
    check(disks.shorten(r.handle, r.writtenend));
    r.filelength = r.writtenend;
    r.aheadcount = 0;
    if (r.blockat >= 0 && static_cast<std::uint64_t>(r.blockat) * blocksize >= r.writtenend) {
        r.blockat = -1;
        r.blockfirst = false;
    }
}

bool recordfiles::holdalone(int number) {
    if (!innumbers(number)) throw failure{err::badfilenumber};
    const file& r = files[static_cast<std::size_t>(number)];
    if (r.state == file::mode::closed) throw failure{err::badfilemode};
    return disks.holdalone(r.handle);
}

bool recordfiles::stillnamed(int number) {
    if (!innumbers(number)) throw failure{err::badfilenumber};
    const file& r = files[static_cast<std::size_t>(number)];
    if (r.state == file::mode::closed) throw failure{err::badfilemode};
    return disks.stillnamed(r.handle);
}

void recordfiles::closeall() {
    int first = err::none;
    for (auto& r : inuse()) {
        if (r.state == file::mode::closed) continue;
        int code = disks.close(r.handle);
        if (code != err::none && first == err::none) first = code;
        vacate(r);
    }
    check(first);
}

fileidentity recordfiles::identity(int number) {
    if (!innumbers(number)) throw failure{err::badfilenumber};
    const file& r = files[static_cast<std::size_t>(number)];
    if (r.state == file::mode::closed) throw failure{err::badfilemode};
    return disks.identity(r.handle);
}
