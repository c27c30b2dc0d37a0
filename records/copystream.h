// The copy from the shell: the bytes of a new, empty file as one stream, handed to the drives
// in whole blocks of about 64 KB and the rest when it is closed, as far as it came, filled up
// to its block with zero bytes as a block past the end of a file reads. The file then holds
// the bytes that records of the same text written one by one would leave. Nobody waits to
// see a record of it on the disk: a failure to write blocks is reported by the room asked
// for, or the close, that hands them over, and nothing of it is read back. Every failure
// throws failure{code}, with the codes of base/failurecodes.h named here without err::.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/docformat.h"
#include "base/failurecodes.h"
#include "base/rawbytes.h"
#include "base/text.h"
#include "platform/drives.h"
#include "records/recordfiles.h"

class copystream {
public:
    // limit: as for recordfiles, the byte position below which its last record must begin.
    explicit copystream(drives& d, std::uint64_t limit = recordlimit) : disks(d), bytelimit(limit) {}
    copystream(const copystream&) = delete;
    copystream& operator=(const copystream&) = delete;

    // Takes the file that the drives have open as handle (the copy a copy from the shell
    // was given); one that holds any byte is refused with badfilemode, and a refused file
    // is closed: alreadyopen (the handle then left open), badfilemode, notready, mediaerror,
    // outofmemory.
    void take(int handle);
    // Room for n more bytes, which the caller fills in at once, before any other call: where
    // they go. Fails before taking any of them: illegalcall where they would take the stream
    // past its last record (as many records of the document format's length as a record file
    // may hold), and as a record write does where the blocks taken are handed over to make
    // room (diskfull closes the stream); outofmemory.
    char* room(std::size_t n);
    // The bytes taken since the open.
    std::uint64_t taken() const { return most - left; }
    // Hands over what is taken and closes the file; closed afterwards even when that fails.
    // Nothing for a stream not open.
    void close();

private:
    int handover(bool last);
    // Not open: room takes nothing more.
    void shut() {
        handle = -1;
        most = left = 0;
    }
    void handblocks();
    char* roomslowly(std::size_t n);

    drives& disks;
    std::uint64_t bytelimit;
    int handle = -1;  // -1: not open
    // held bytes from block heldfrom on, not yet handed to the drives; the buffer is kept
    // from one file to the next.
    rawbytes<std::uint8_t> buffer;
    std::size_t held = 0;
    std::uint32_t heldfrom = 0;
    std::uint64_t most = 0;  // the bytes the stream may take since the open
    std::uint64_t left = 0;  // of them, those still to take
};

// The bytes taken before the drives are handed whole blocks of them: 64 KB.
constexpr std::size_t copystreamblock = 65536;

// Inline where there is room: a copy made up of pieces asks for it at every paragraph.
inline char* copystream::room(std::size_t n) {
    if (n <= left && held + n <= copystreamblock) {
        char* at = reinterpret_cast<char*>(buffer.data()) + held;
        held += n;
        left -= n;
        return at;
    }
    return roomslowly(n);
}
