#include "platform/placedfiles.h"

#include <cstring>

#include "base/failurecodes.h"

namespace {

constexpr int documenthandle = 0;
constexpr int copyhandle = 1;

}  // namespace

int placedfiles::place(std::intptr_t host, bool copy, fileidentity identity, std::uint64_t size) {
    placed& p = copy ? output : document;
    p = placed{host, true, identity, copy ? 0 : size};
    if (copy) written = 0;
    error = 0;
    shrunk = false;
    return copy ? copyhandle : documenthandle;
}

placedfiles::placed* placedfiles::file(int handle) {
    placed* p = handle == documenthandle ? &document : handle == copyhandle ? &output : nullptr;
    return p != nullptr && p->open ? p : nullptr;
}

int placedfiles::failed(int e) {
    error = e;
    return failurecode(e);
}

int placedfiles::length(int handle, std::uint64_t& bytes) {
    placed* p = file(handle);
    if (p == nullptr) return err::mediaerror;
    bytes = p->size;
    return err::none;
}

int placedfiles::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    placed* p = file(handle);
    if (p == nullptr || handle == copyhandle) return err::mediaerror;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::uint64_t at = static_cast<std::uint64_t>(first) * doc::blocksize;
    std::size_t done = 0;
    // Past the length found at the start nothing is asked for: it reads as zero bytes.
    if (int e = readhost(p->host, at, buffer, want, p->size, done)) return failed(e);
    if (done < want && at + done < p->size) {
        shrunk = true;
        return err::mediaerror;
    }
    std::memset(buffer + done, 0, want - done);
    return err::none;
}

int placedfiles::writeblocks(int handle, std::uint32_t first, int count,
                             const std::uint8_t* buffer) {
    if (handle != copyhandle) return err::writeprotect;  // the document is never written to
    if (file(handle) == nullptr || first != written) return err::mediaerror;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    // In order from the start, so that the copy may be a pipe.
    if (int e = writehost(output.host, buffer, want)) return failed(e);
    written += static_cast<std::uint32_t>(count);
    return err::none;
}

int placedfiles::close(int handle) {
    placed* p = file(handle);
    if (p == nullptr) return err::mediaerror;
    p->open = false;
    return err::none;
}

fileidentity placedfiles::identity(int handle) {
    placed* p = file(handle);
    return p == nullptr ? fileidentity{} : p->identity;
}

int placedfiles::shorten(int handle, std::uint64_t) {
    if (handle != copyhandle) return err::writeprotect;  // the document is never written to
    return file(handle) == nullptr ? err::mediaerror : err::none;
}
