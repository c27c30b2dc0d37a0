// The PC's disk drives on a host directory: drives A to D (and the current drive) all name
// that one directory, looked up by 8.3 name without regard to case; E to Z name no drive.
#pragma once

#include <string>
#include <vector>

#include "platform/drives.h"

class posixdrives final : public drives {
public:
    explicit posixdrives(const std::string& directory = ".");
    ~posixdrives() override;

    int openexisting(const dosname& name, bool forwriting, int& handle) override;
    int create(const dosname& name, int& handle) override;
    int length(int handle, std::uint64_t& bytes) override;
    int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) override;
    int writeblocks(int handle, std::uint32_t first, int count,
                    const std::uint8_t* buffer) override;
    int close(int handle) override;
    fileidentity identity(int handle) override;
    int shorten(int handle, std::uint64_t bytes) override;
    bool holdalone(int handle) override;

private:
    struct openfile {
        int fd = -1;
        bool writable = false;
        bool held = false;   // holdalone took the file
        std::string entry;   // the host name it was opened under, to open it again
    };

    // A file opened without writing, when a write comes: opened again for writing, so that
    // a disk made writable since takes the write. 0, or the code of the failing open.
    int reopenforwriting(openfile& f);

    // The host name of the entry that stands for name: 0, 53 when there is none, or the
    // code of a failure to read the directory.
    int lookup(const dosname& name, std::string& found);
    int keep(int fd, bool writable, const std::string& entry, int& handle);
    openfile* file(int handle);

    int folder = -1;        // the directory, opened once; every name is taken relative to it
    int foldercode = 0;     // why it could not be opened
    std::vector<openfile> files;  // [handle]
};
