#include "platform/windows/shellfiles.h"

#include <windows.h>

#include "platform/windows/errors.h"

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

int shellfiles::readhost(std::intptr_t h, std::uint64_t at, std::uint8_t* buffer, std::size_t want,
                         std::uint64_t limit, std::size_t& done) {
    return static_cast<int>(readat(reinterpret_cast<HANDLE>(h), at, buffer, want, limit, done));
}

// At the handle's own position, so that the copy may be a pipe or the console.
int shellfiles::writehost(std::intptr_t h, const std::uint8_t* buffer, std::size_t want) {
    for (std::size_t done = 0; done < want;) {
        DWORD put = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(h), buffer + done, static_cast<DWORD>(want - done),
                       &put, nullptr))
            return static_cast<int>(GetLastError());
        if (put == 0) return ERROR_DISK_FULL;
        done += put;
    }
    return 0;
}

int shellfiles::failurecode(int e) { return windowserror(static_cast<std::uint32_t>(e)); }
