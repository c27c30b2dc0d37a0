#include "platform/posix/hostfiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/posix/errors.h"

namespace {

// The copy goes out in pieces of about this size.
constexpr std::size_t outsize = 256 * 1024;
// Room beyond it for the largest write of one record (32767 bytes over 258 blocks).
constexpr std::size_t outroom = outsize + 264 * blocksize;

constexpr int documenthandle = 0;
constexpr int copyhandle = 1;

}  // namespace

void hostfiles::place(const char* base, int fd, bool copy) {
    placed& p = copy ? output : document;
    p = placed{base, fd, false};
    error = 0;
    if (copy) {
        pendingfrom = 0;
        written = 0;
        pending.clear();
    }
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
    try {
        pending.reserve(outroom);
    } catch (const std::bad_alloc&) {
        return 7;
    }
    output.open = true;
    handle = copyhandle;
    return 0;
}

int hostfiles::length(int handle, std::uint64_t& bytes) {
    placed* p = at(handle);
    if (p == nullptr) return 72;
    bytes = 0;
    if (handle == copyhandle) return 0;  // a copy always begins empty
    struct stat st {};
    if (::fstat(p->fd, &st) != 0) return failed(errno);
    bytes = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

int hostfiles::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    placed* p = at(handle);
    if (p == nullptr) return 72;
    if (count <= 0) return 0;
    std::size_t want = static_cast<std::size_t>(count) * blocksize;
    if (handle == copyhandle) {
        // Only what has not gone out yet can be read back; past it the copy is zero bytes.
        if (first < pendingfrom) return 72;
        std::size_t from = static_cast<std::size_t>(first - pendingfrom) * blocksize;
        std::size_t have = from < pending.size() ? std::min(want, pending.size() - from) : 0;
        if (have > 0) std::memcpy(buffer, pending.data() + from, have);
        std::memset(buffer + have, 0, want - have);
        return 0;
    }
    std::uint64_t at = static_cast<std::uint64_t>(first) * blocksize;
    std::size_t done = 0;
    while (done < want) {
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

// Hands the pending blocks to the host but the last keep bytes, which stay pending.
int hostfiles::flush(std::size_t keep) {
    keep = std::min(keep, pending.size());
    std::size_t out = pending.size() - keep;
    std::size_t done = 0;
    int code = 0;
    while (done < out) {
        ssize_t k = ::write(output.fd, pending.data() + done, out - done);
        if (k < 0) {
            if (errno == EINTR) continue;
            code = failed(errno);
            break;
        }
        if (k == 0) {
            error = ENOSPC;
            code = 61;
            break;
        }
        done += static_cast<std::size_t>(k);
    }
    done -= done % blocksize;
    written = pendingfrom + static_cast<std::uint32_t>(done / blocksize);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
    pendingfrom = written;
    return code;
}

int hostfiles::writeblocks(int handle, std::uint32_t first, int count,
                           const std::uint8_t* buffer) {
    if (handle != copyhandle) return 70;  // the document is never written to
    if (at(handle) == nullptr) return 72;
    if (count <= 0) return 0;
    std::size_t length = static_cast<std::size_t>(count) * blocksize;
    std::uint64_t held = pendingfrom + pending.size() / blocksize;
    // In order only: over the pending blocks or right after them.
    if (first < pendingfrom || first > held) return 72;
    std::size_t from = static_cast<std::size_t>(first - pendingfrom) * blocksize;
    if (from + length > outroom) {
        if (int code = flush(pending.size() - from)) return code;
        from = 0;
        if (length > outroom) return 72;
    }
    if (from + length > pending.size()) pending.resize(from + length);
    std::memcpy(pending.data() + from, buffer, length);
    // The last block may be written over by the next record: it stays.
    if (pending.size() >= outsize) return flush(blocksize);
    return 0;
}

int hostfiles::close(int handle) {
    placed* p = at(handle);
    if (p == nullptr) return 72;
    int code = handle == copyhandle ? flush(0) : 0;
    p->open = false;
    return code;
}

fileidentity hostfiles::identity(int handle) {
    placed* p = at(handle);
    struct stat st {};
    if (p == nullptr || ::fstat(p->fd, &st) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}
