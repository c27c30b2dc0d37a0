// The drives of a run from the shell on a POSIX system: the placed files of
// platform/placedfiles read and written through their descriptors.
#pragma once

#include "platform/placedfiles.h"

class hostfiles final : public placedfiles {
protected:
    int readhost(std::intptr_t fd, std::uint64_t at, std::uint8_t* buffer, std::size_t want,
                 std::uint64_t limit, std::size_t& done) override;
    int writehost(std::intptr_t fd, const std::uint8_t* buffer, std::size_t want) override;
    int failurecode(int hosterror) override;
};
