// The drives of a run from the shell: files the host's side of the copy opened by their
// host names, each placed as a file open on the drives, by its handle; no name leads to
// one. The copy is written in order from its start, so that it may also go to a pipe or a
// terminal. Each host side reads and writes its own handles (platform/posix/hostfiles,
// platform/windows/shellfiles); the rest is the same on every host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/drives.h"

class placedfiles : public drives {
public:
    // Places the host's handle of a file (a descriptor, or a system handle), open from now
    // on: the document when copy is false, the copy when true; its handle on the drives. The
    // caller has looked at the file already: identity and size are what it found (a copy
    // always begins empty). The host's handle stays the caller's: close() never closes it.
    // Forgets what was placed before in that role.
    int place(std::intptr_t host, bool copy, fileidentity identity, std::uint64_t size);
    // The host's error number of the call that failed last, 0 when none has.
    int lasterror() const { return error; }
    // Whether the last read failed because the document ended before the length it had
    // when it was placed: it changed while it was read.
    bool changed() const { return shrunk; }

    // No name leads to a file placed: filenotfound, toomanyfiles.
    int openexisting(const dosname&, bool, int&) override { return err::filenotfound; }
    int create(const dosname&, int&) override { return err::toomanyfiles; }
    int length(int handle, std::uint64_t& bytes) override;
    // The copy cannot be read back: mediaerror. A document that ends before the length it
    // was placed with fails its read with mediaerror too (see changed).
    int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) override;
    // Only the copy is written, each block once and in order (mediaerror otherwise).
    int writeblocks(int handle, std::uint32_t first, int count,
                    const std::uint8_t* buffer) override;
    int close(int handle) override;
    fileidentity identity(int handle) override;
    // The copy always begins empty: nothing older lies after what is written, and nothing
    // is cut off.
    int shorten(int handle, std::uint64_t bytes) override;
    // The caller opened the copy for this run: it is held already.
    bool holdalone(int) override { return true; }
    // The caller keeps the copy's name.
    bool stillnamed(int) override { return true; }

protected:
    // The host's reads and writes, each 0 or the host's error number: up to want bytes of
    // the file from position at, no further than limit (done: the bytes read, fewer only at
    // the end of the file); want bytes at the file's own position; and the failure code of
    // an error number.
    virtual int readhost(std::intptr_t host, std::uint64_t at, std::uint8_t* buffer,
                         std::size_t want, std::uint64_t limit, std::size_t& done) = 0;
    virtual int writehost(std::intptr_t host, const std::uint8_t* buffer, std::size_t want) = 0;
    virtual int failurecode(int hosterror) = 0;

private:
    struct placed {
        std::intptr_t host = -1;
        bool open = false;
        fileidentity identity;
        std::uint64_t size = 0;
    };

    placed* file(int handle);
    int failed(int e);

    placed document;  // handle 0
    placed output;    // handle 1
    std::uint32_t written = 0;  // blocks of the copy written
    int error = 0;
    bool shrunk = false;
};
