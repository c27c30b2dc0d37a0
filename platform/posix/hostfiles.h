// The drives of a run from the shell: descriptors opened by the caller from host paths,
// each placed under the 8.3 name the record layer will ask for; the copy is written in
// large blocks, in order, so that it may also go to a pipe or a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drives.h"

class hostfiles final : public drives {
public:
    hostfiles() = default;
    ~hostfiles() override = default;

    // Places fd under the base name base (as in "A:BASE"): the document when copy is false,
    // found by openexisting; the copy when true, given by create. The descriptor stays the
    // caller's: close() flushes the copy but never closes fd. Forgets what was placed before
    // under that role.
    void place(const char* base, int fd, bool copy);
    // The errno of the host call that failed last, 0 when none has.
    int lasterror() const { return error; }

    int openexisting(const dosname& name, bool forwriting, int& handle) override;
    int create(const dosname& name, int& handle) override;
    int length(int handle, std::uint64_t& bytes) override;
    int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) override;
    int writeblocks(int handle, std::uint32_t first, int count,
                    const std::uint8_t* buffer) override;
    int close(int handle) override;
    fileidentity identity(int handle) override;

private:
    struct placed {
        std::string base;
        int fd = -1;
        bool open = false;
    };

    placed* at(int handle);
    bool named(const placed& p, const dosname& name) const;
    int failed(int e);
    int flush(std::size_t keep);

    placed document;  // handle 0
    placed output;    // handle 1
    int error = 0;

    // The copy's blocks from pendingfrom on, not yet handed to the host. The record layer
    // writes each record over the last block of the one before, so everything before the
    // last block held is final and may go out; written counts the blocks that have.
    std::vector<std::uint8_t> pending;
    std::uint32_t pendingfrom = 0;
    std::uint32_t written = 0;
};
