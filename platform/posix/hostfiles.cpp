/*
 * Hands placed files' reads and writes to the block calls on their descriptors, answering 0 or an
 * errno that failurecode then translates.
 */
#include "platform/posix/hostfiles.h"

#include "platform/posix/blockio.h"
#include "platform/posix/errors.h"

int hostfiles::readhost(std::intptr_t fd, std::uint64_t at, std::uint8_t* buffer, std::size_t want,
                        std::uint64_t limit, std::size_t& done) {
    return readall(static_cast<int>(fd), buffer, want, at, limit, done);
}

int hostfiles::writehost(std::intptr_t fd, const std::uint8_t* buffer, std::size_t want) {
    // The -1 gives no offset, so successive writes follow one another, as a pipe needs.
    return writeall(static_cast<int>(fd), buffer, want, -1);
}

// The table's general column: EACCES gives err::writeprotect here, where openingcode would give
// err::filenotfound.
int hostfiles::failurecode(int e) { return errorcode(e); }
