#include "records/copystream.h"

#include <algorithm>
#include <cstring>
#include <new>


using doc::blocksize;

namespace {

// The room kept: the whole blocks handed over at a time, what is left of a block before
// them, and a record or two after them.
constexpr std::size_t keptroom = copystreamblock + 2 * blocksize + doc::recordlength;
static_assert(copystreamblock % blocksize == 0);

void check(int code) {
    if (code != err::none) throw failure{code};
}

}  // namespace

void copystream::take(int h) {
    if (handle >= 0) throw failure{err::alreadyopen};
    std::uint64_t bytes = 0;
    int code = disks.length(h, bytes);
    if (code == err::none && bytes != 0) code = err::badfilemode;
    if (code == err::none) {
        try {
            // Nothing taken is read before it is written, and the rest of the last block is
            // zeroed when it is handed over: a buffer kept from an earlier file needs no filling.
            buffer.grow(keptroom, 0);
        } catch (const std::bad_alloc&) {
            code = err::outofmemory;
        }
    }
    if (code != err::none) {
        disks.close(h);
        throw failure{code};
    }
    handle = h;
    held = 0;
    heldfrom = 0;
    // As far as the last record number and the last record that starts below the limit.
    const std::uint64_t length = doc::recordlength;
    most = std::min<std::uint64_t>(0xFFFF, (bytelimit + length - 1) / length) * length;
    left = most;
}

// Hands the whole blocks held to the drives, and with last the block they end in too,
// filled up with zero bytes.
int copystream::handover(bool last) {
    std::size_t blocks = last ? (held + blocksize - 1) / blocksize : held / blocksize;
    if (blocks == 0) return err::none;
    std::size_t whole = blocks * blocksize;
    if (whole > held) std::memset(buffer.data() + held, 0, whole - held);
    int code = disks.writeblocks(handle, heldfrom, static_cast<int>(blocks), buffer.data());
    if (code != err::none) return code;
    std::size_t rest = held > whole ? held - whole : 0;
    std::memmove(buffer.data(), buffer.data() + whole, rest);
    held = rest;
    heldfrom += static_cast<std::uint32_t>(blocks);
    return err::none;
}

// handover of the whole blocks, failing as a record write does: a full disk closes the file
// at once, the system keeping what was written so far.
void copystream::handblocks() {
    int code = handover(false);
    if (code == err::diskfull) {
        disks.close(handle);
        shut();
    }
    check(code);
}

[[gnu::noinline]] char* copystream::roomslowly(std::size_t n) {
    if (handle < 0) throw failure{err::badfilemode};
    if (n > left) throw failure{err::illegalcall};
    // The whole blocks go first; what is left of a block stays.
    if (held + n > copystreamblock) handblocks();
    if (held + n > buffer.size()) {
        try {
            buffer.grow(held + n + blocksize, held);
        } catch (const std::bad_alloc&) {
            throw failure{err::outofmemory};
        }
    }
    char* at = reinterpret_cast<char*>(buffer.data()) + held;
    held += n;
    left -= n;
    return at;
}

void copystream::close() {
    if (handle < 0) return;
    int first = handover(true);
    int code = disks.close(handle);
    shut();
    check(first != err::none ? first : code);
}
