// The blocks that one record file keeps between its calls: the block last read or written
// (the kept block), the blocks that one record covers, read or written at once, and the
// window of blocks read ahead of the records. The kept block and the record last read
// are not always copied out: they may stand first in the record's blocks (after a write) or
// be left in the window (after a read served from it). This is the one place that knows
// where they stand; the record files ask it, and tell it what they read and wrote.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/docformat.h"
#include "base/rawbytes.h"

class blockcache {
public:
    static constexpr std::size_t blocksize = doc::blocksize;

    // --- the kept block --------------------------------------------------------------------
    // Its block position, -1 for none.
    std::int64_t keptat() const { return at; }
    bool keeps(std::uint64_t b) const { return at == static_cast<std::int64_t>(b); }
    // Its bytes, wherever it stands.
    const std::uint8_t* kept() const {
        if (place == where::first) return blocks.data();
        return place == where::ahead ? ahead.data() + blockahead : block.data();
    }
    // Whether it is block b, standing first in the record's blocks after a write.
    bool standsfirst(std::uint64_t b) const { return place == where::first && keeps(b); }
    // The kept block's own buffer holds the block at b, read into it.
    void keptown(std::uint32_t b) {
        at = b;
        place = where::own;
    }
    // The block at b is kept as a copy of bytes.
    void keepcopy(std::uint32_t b, const std::uint8_t* bytes) {
        std::memcpy(block.data(), bytes, blocksize);
        keptown(b);
    }
    // The block at b is kept as zero bytes: it lies wholly past the end of the file.
    void keepzero(std::uint32_t b) {
        block.fill(0);
        keptown(b);
    }
    // The block at b stands first in the record's blocks, just written from there.
    void keepfirst(std::uint32_t b) {
        at = b;
        place = where::first;
    }
    // The block at b, which the window holds, is left there.
    void keepahead(std::uint32_t b) {
        blockahead = static_cast<std::size_t>(b - aheadfrom) * blocksize;
        at = b;
        place = where::ahead;
    }
    // No block is known: one kept may have been written over through another number.
    void forget() {
        at = -1;
        place = where::own;
    }
    // The kept block standing first in blocks is being written over: the next record that
    // wants it reads it again.
    void forgetfirst() {
        if (place == where::first) forget();
    }
    // Copies the kept block out of the record's blocks before they are read into.
    void ownfirst() {
        if (place != where::first) return;
        std::memcpy(block.data(), blocks.data(), blocksize);
        place = where::own;
    }

    // --- the record's blocks ---------------------------------------------------------------
    std::uint8_t* spanblocks() { return blocks.data(); }
    // Room for the blocks of a record of length bytes, and one block more, so that the rest
    // of the last block after a record is zeroed as a whole block's length.
    void sizeblocks(int length) {
        blocks.assign(static_cast<std::size_t>(length / static_cast<int>(blocksize) + 3) * blocksize, 0);
    }
    // The kept block's own buffer, for the first block read at an open.
    std::uint8_t* ownblock() { return block.data(); }

    // --- the window read ahead ---------------------------------------------------------------
    // aheadcount blocks from block aheadfrom, none when aheadcount is 0. Only a file that no
    // other number holds reads ahead, and every write to it drops them, so they are what a
    // read at that moment would give.
    std::uint32_t windowfrom() const { return aheadfrom; }
    std::uint64_t windowend() const { return aheadfrom + static_cast<std::uint64_t>(aheadcount); }
    bool inwindow(std::uint32_t b) const { return aheadcount > 0 && b >= aheadfrom && b - aheadfrom < aheadcount; }
    // The bytes of the window from byte position start of the file on.
    const std::uint8_t* windowat(std::uint64_t start) const {
        return ahead.data() + (start - static_cast<std::uint64_t>(aheadfrom) * blocksize);
    }
    const std::uint8_t* windowblock(std::uint32_t b) const {
        return ahead.data() + static_cast<std::size_t>(b - aheadfrom) * blocksize;
    }
    // What was read ahead may be written over now.
    void drop() { aheadcount = 0; }
    // The window's buffer of most blocks, made the first time (bad_alloc when there is no
    // room), with the record and block left in it copied out, ready to be read into.
    std::uint8_t* refill(std::vector<std::uint8_t>& record, std::size_t most) {
        if (ahead.empty()) ahead.grow(most * blocksize, 0);
        ownahead(record);
        return ahead.data();
    }
    // The window holds count blocks from block first.
    void filled(std::uint32_t first, std::uint32_t count) {
        aheadfrom = first;
        aheadcount = count;
    }

    // --- the record left in the window -----------------------------------------------------
    // The record from byte position start and the kept block at b are both left in the
    // window, as a read served from it leaves them.
    void leaveahead(std::uint64_t start, std::uint32_t b) {
        recordahead = static_cast<std::int64_t>(start - static_cast<std::uint64_t>(aheadfrom) * blocksize);
        keepahead(b);
    }
    // The record buffer holds the record itself.
    void recordowned() { recordahead = -1; }
    // Copies the record and the kept block left in the window into their own buffers,
    // before the window is read into again or the record buffer written.
    void ownahead(std::vector<std::uint8_t>& record) {
        if (recordahead >= 0) std::memcpy(record.data(), ahead.data() + recordahead, record.size());
        if (place == where::ahead) {
            std::memcpy(block.data(), ahead.data() + blockahead, blocksize);
            place = where::own;
        }
        recordahead = -1;
    }

    // Nothing kept, nothing read ahead; the buffers stay for the next file.
    void reset() {
        block.fill(0);
        at = -1;
        place = where::own;
        aheadfrom = 0;
        aheadcount = 0;
        recordahead = -1;
    }

private:
    enum class where : std::uint8_t { own, first, ahead };
    std::array<std::uint8_t, blocksize> block{};  // the kept block when it stands on its own
    std::int64_t at = -1;                         // the kept block's position, -1 for none
    where place = where::own;
    std::size_t blockahead = 0;  // its offset in the window when it stands there
    std::vector<std::uint8_t> blocks;
    rawbytes<std::uint8_t> ahead;
    std::uint32_t aheadfrom = 0;
    std::uint32_t aheadcount = 0;
    std::int64_t recordahead = -1;  // the record's offset in the window, -1 when owned
};
