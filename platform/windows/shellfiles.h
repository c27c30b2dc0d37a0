// The drives of a run from the shell on Windows: the placed files of platform/placedfiles
// read and written through the system's handles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/placedfiles.h"

// Up to want bytes of the file h from position at into buffer, no further than limit: the
// bytes read in done, fewer at the end of the file; the system's error of a read that
// failed, else 0.
std::uint32_t readat(void* h, std::uint64_t at, std::uint8_t* buffer, std::size_t want,
                     std::uint64_t limit, std::size_t& done);

class shellfiles final : public placedfiles {
protected:
    int readhost(std::intptr_t h, std::uint64_t at, std::uint8_t* buffer, std::size_t want,
                 std::uint64_t limit, std::size_t& done) override;
    int writehost(std::intptr_t h, const std::uint8_t* buffer, std::size_t want) override;
    int failurecode(int hosterror) override;
};
