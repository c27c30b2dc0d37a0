#include "platform/posix/hostfiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/errors.h"

namespace {

constexpr int documenthandle = 0;
constexpr int copyhandle = 1;

}  // namespace

void hostfiles::place(const char* base, int fd, bool copy, fileidentity identity,
                      std::uint64_t size) {
    placed& p = copy ? output : document;
    p = placed{base, fd, false, identity, copy ? 0 : size};
    if (copy) written = 0;
    error = 0;
}

hostfiles::placed* hostfiles::at(int handle) {
    placed* p = handle == documenthandle ? &document : handle == copyhandle ? &output : nullptr;
    return p != nullptr && p->open ? p : nullptr;
}

bool hostfiles::named(const placed& p, const dosname& name) const {
    if (p.fd < 0 || p.open) return false;
    std::string base(name.base, sizeof name.base);
    base.erase(base.find_last_not_of(' ') + 1);
    return base == p.base && std::string(name.ext, sizeof name.ext) == "   ";
}

int hostfiles::failed(int e) {
    error = e;
    return errorcode(e);
}

int hostfiles::openexisting(const dosname& name, bool, int& handle) {
    if (!named(document, name)) return 53;
    document.open = true;
    handle = documenthandle;
    return 0;
}

int hostfiles::create(const dosname& name, int& handle) {
    if (!named(output, name)) return 67;
    output.open = true;
    handle = copyhandle;
    return 0;
}

int hostfiles::length(int handle, std::uint64_t& bytes) {
    placed* p = at(handle);
    if (p == nullptr) return 72;
    bytes = p->size;
    return 0;
}

int hostfiles::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    placed* p = at(handle);
    if (p == nullptr || handle == copyhandle) return 72;
    if (count <= 0) return 0;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::uint64_t at = static_cast<std::uint64_t>(first) * doc::blocksize;
    std::size_t done = 0;
    // Past the length found at the start nothing is asked for: it reads as zero bytes.
    while (done < want && at + done < p->size) {
        ssize_t k = ::pread(p->fd, buffer + done, want - done, static_cast<off_t>(at + done));
        if (k < 0) {
            if (errno == EINTR) continue;
            return failed(errno);
        }
        if (k == 0) break;  // the end of the file: the rest reads as zero bytes
        done += static_cast<std::size_t>(k);
    }
    std::memset(buffer + done, 0, want - done);
    return 0;
}

int hostfiles::writeblocks(int handle, std::uint32_t first, int count,
                           const std::uint8_t* buffer) {
    if (handle != copyhandle) return 70;  // the document is never written to
    if (at(handle) == nullptr || first != written) return 72;
    if (count <= 0) return 0;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::size_t done = 0;
    while (done < want) {
        ssize_t k = ::write(output.fd, buffer + done, want - done);
        if (k < 0) {
            if (errno == EINTR) continue;
            return failed(errno);
        }
        if (k == 0) {
            error = ENOSPC;  // nothing more goes onto the disk
            return 61;
        }
        done += static_cast<std::size_t>(k);
    }
    written += static_cast<std::uint32_t>(count);
    return 0;
}

int hostfiles::close(int handle) {
    placed* p = at(handle);
    if (p == nullptr) return 72;
    p->open = false;
    return 0;
}

fileidentity hostfiles::identity(int handle) {
    placed* p = at(handle);
    return p == nullptr ? fileidentity{} : p->identity;
}

int hostfiles::shorten(int handle, std::uint64_t) {
    if (handle != copyhandle) return 70;  // the document is never written to
    return at(handle) == nullptr ? 72 : 0;
}
