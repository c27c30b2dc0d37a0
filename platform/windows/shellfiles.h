// The drives of a run from the shell on Windows: handles opened by the host's side of the
// copy (platform/windows/windowshost), each placed as a file open on the drives; no name
// leads to one. The copy is written in order from its start, so that it may also go to a
// pipe or the console.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/drives.h"

// Up to want bytes of the file h from position at into buffer, no further than limit: the
// bytes read in done, fewer at the end of the file; the system's error of a read that
// failed, else 0.
std::uint32_t readat(void* h, std::uint64_t at, std::uint8_t* buffer, std::size_t want,
                     std::uint64_t limit, std::size_t& done);

class shellfiles final : public drives {
public:
    // Places the system's handle h, open from now on: the document when copy is false, the
    // copy when true; its handle on the drives. The caller looked at the file already and
    // keeps the handle: close() never closes it.
    int place(void* h, bool copy, fileidentity identity, std::uint64_t size);
    // The system's error of the call that failed last, 0 when none has.
    std::uint32_t lasterror() const { return error; }
    // Whether the last read failed because the document ended before its length at the
    // start: it changed while it was read.
    bool changed() const { return shrunk; }

    int openexisting(const dosname&, bool, int&) override { return err::filenotfound; }
    int create(const dosname&, int&) override { return err::toomanyfiles; }
    int length(int handle, std::uint64_t& bytes) override;
    int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) override;
    int writeblocks(int handle, std::uint32_t first, int count,
                    const std::uint8_t* buffer) override;
    int close(int handle) override;
    fileidentity identity(int handle) override;
    int shorten(int handle, std::uint64_t bytes) override;
    bool holdalone(int) override { return true; }
    bool stillnamed(int) override { return true; }

private:
    struct placed {
        void* h = nullptr;
        bool open = false;
        fileidentity identity;
        std::uint64_t size = 0;
    };
    placed* file(int handle);
    int failed(std::uint32_t e);

    placed document;  // handle 0
    placed output;    // handle 1
    std::uint32_t written = 0;  // blocks of the copy written
    std::uint32_t error = 0;
    bool shrunk = false;
};
