#include "platform/windows/shellfiles.h"

#include <windows.h>

#include <cstring>

#include "base/failurecodes.h"
#include "platform/windows/errors.h"

namespace {

constexpr int documenthandle = 0;
constexpr int copyhandle = 1;

}  // namespace

std::uint32_t readat(void* h, std::uint64_t at, std::uint8_t* buffer, std::size_t want,
                     std::uint64_t limit, std::size_t& done) {
    done = 0;
    while (done < want && at + done < limit) {
        OVERLAPPED o{};
        o.Offset = static_cast<DWORD>(at + done);
        o.OffsetHigh = static_cast<DWORD>((at + done) >> 32);
        DWORD got = 0;
        if (!ReadFile(h, buffer + done, static_cast<DWORD>(want - done), &got, &o)) {
            DWORD e = GetLastError();
            return e == ERROR_HANDLE_EOF ? 0 : e;
        }
        if (got == 0) break;  // the end of the file
        done += got;
    }
    return 0;
}

int shellfiles::place(void* h, bool copy, fileidentity identity, std::uint64_t size) {
    placed& p = copy ? output : document;
    p = placed{h, true, identity, copy ? 0 : size};
    if (copy) written = 0;
    error = 0;
    shrunk = false;
    return copy ? copyhandle : documenthandle;
}

shellfiles::placed* shellfiles::file(int handle) {
    placed* p = handle == documenthandle ? &document : handle == copyhandle ? &output : nullptr;
    return p != nullptr && p->open ? p : nullptr;
}

int shellfiles::failed(std::uint32_t e) {
    error = e;
    return windowserror(e);
}

int shellfiles::length(int handle, std::uint64_t& bytes) {
    placed* p = file(handle);
    if (p == nullptr) return err::mediaerror;
    bytes = p->size;
    return err::none;
}

int shellfiles::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    placed* p = file(handle);
    if (p == nullptr || handle == copyhandle) return err::mediaerror;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    std::uint64_t at = static_cast<std::uint64_t>(first) * doc::blocksize;
    // Past the length found at the start nothing is asked for: it reads as zero bytes.
    std::size_t done = 0;
    if (std::uint32_t e = readat(p->h, at, buffer, want, p->size, done)) return failed(e);
    if (done < want && at + done < p->size) {
        shrunk = true;
        return err::mediaerror;
    }
    std::memset(buffer + done, 0, want - done);
    return err::none;
}

int shellfiles::writeblocks(int handle, std::uint32_t first, int count, const std::uint8_t* buffer) {
    if (handle != copyhandle) return err::writeprotect;  // the document is never written to
    if (file(handle) == nullptr || first != written) return err::mediaerror;
    if (count <= 0) return err::none;
    std::size_t want = static_cast<std::size_t>(count) * doc::blocksize;
    // In order from the start, at the handle's own position, so that the copy may be a pipe.
    for (std::size_t done = 0; done < want;) {
        DWORD put = 0;
        if (!WriteFile(output.h, buffer + done, static_cast<DWORD>(want - done), &put, nullptr))
            return failed(GetLastError());
        if (put == 0) return failed(ERROR_DISK_FULL);
        done += put;
    }
    written += static_cast<std::uint32_t>(count);
    return err::none;
}

int shellfiles::close(int handle) {
    placed* p = file(handle);
    if (p == nullptr) return err::mediaerror;
    p->open = false;
    return err::none;
}

fileidentity shellfiles::identity(int handle) {
    placed* p = file(handle);
    return p == nullptr ? fileidentity{} : p->identity;
}

int shellfiles::shorten(int handle, std::uint64_t) {
    if (handle != copyhandle) return err::writeprotect;  // the document is never written to
    return file(handle) == nullptr ? err::mediaerror : err::none;
}
