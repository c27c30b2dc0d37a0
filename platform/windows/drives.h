// The PC's disk drives as the system's own: each letter is the system's drive of that
// letter at its current folder, as in DOS (C:LETTER.DOC is LETTER.DOC in drive C's current
// folder), and the current drive is the current folder; a letter given a folder of its own
// names that folder instead. Names are found as the file system finds them (it folds case
// itself); no name reaches outside its drive's folder, and no folder on the way is a link or
// a junction.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/handletable.h"

// Whether a host name (UTF-8) can be one part of a path on Windows: hostpart's rules, and
// none of < > : " | ? * (":" would name a stream of the file), no trailing period or blank
// (the system would drop them), and no device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// with or without an extension).
bool windowspart(const std::string& name);
// Whether a host name is one of the system's devices (CON, PRN, AUX, NUL, COM1-9, LPT1-9),
// with or without an extension.
bool windowsdevice(const std::string& name);
// The whole path of a host name (UTF-8) as the system resolves it (a drive's current
// folder for "C:NAME", the current folder for a relative name), in the \\?\ form that
// takes every part as it is; empty when the system cannot resolve it.
std::wstring windowswholepath(const std::string& name);

class windowsdrives final : public drives {
public:
    windowsdrives() = default;
    ~windowsdrives() override;

    // Gives drive letter ('A' to 'Z', either case) the folder (UTF-8, as the system takes
    // it, relative to the current folder or whole) in place of the system's drive. Returns 0,
    // 53 when there is no such folder or it is no folder, or the code of the failure.
    int givefolder(char letter, const std::string& folder);

    int openexisting(const dosname& name, bool forwriting, int& handle) override;
    int create(const dosname& name, int& handle) override;
    int length(int handle, std::uint64_t& bytes) override;
    int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) override;
    int writeblocks(int handle, std::uint32_t first, int count,
                    const std::uint8_t* buffer) override;
    int close(int handle) override;
    fileidentity identity(int handle) override;
    int shorten(int handle, std::uint64_t bytes) override;
    // The hold is a lock on one byte far beyond any document's end: it keeps two runs from
    // one copy and leaves the file readable by every other program meanwhile.
    bool holdalone(int handle) override;
    bool stillnamed(int handle) override;

private:
    struct openfile {
        void* h = nullptr;  // the system's handle; null when the entry is free
        bool writable = false;
        std::wstring path;  // as it was opened or created
        bool free() const { return h == nullptr; }
    };
    // The whole path (with the \\?\ prefix, so that the system takes each part as it is) of
    // the name's folder: 0, or 53 when the drive, a folder or a part is not there or cannot
    // be one (a folder that is a link or a junction is never entered), or the failure's code.
    int folderof(const dosname& name, std::wstring& path);
    int givehandle(void* h, bool writable, const std::wstring& path, int& handle);
    openfile* file(int handle);

    std::array<std::wstring, 26> given{};  // the folders --drive gave, whole; empty: the system's
    handletable<openfile> files;
};
