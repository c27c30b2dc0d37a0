// The PC's disk drives on host folders: drives A to D (and the current drive, A) all name
// one directory unless a drive is given a folder of its own; E to Z name no drive until
// they are given one. Names are looked up part by part inside the drive's folder.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/drives.h"

class posixdrives final : public drives {
public:
    explicit posixdrives(const std::string& directory = ".");
    ~posixdrives() override;

    // Gives drive letter ('A' to 'Z', either case) the host folder of its own, in place of
    // what it named before. Returns 0, 53 when there is no such folder or it is no folder,
    // or the code of a failure to open it.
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
    bool holdalone(int handle) override;

private:
    struct openfile {
        int fd = -1;
        bool writable = false;
        bool held = false;  // holdalone took the file
    };

    // A file opened without writing, when a write comes: opened again for writing, so that
    // a disk made writable since takes the write. 0, or the code of the failing open.
    int reopenforwriting(openfile& f);

    // A folder open while a name is looked up: the drive's own, or one inside it that is
    // closed again.
    struct heldfolder {
        heldfolder() = default;
        heldfolder(const heldfolder&) = delete;
        heldfolder& operator=(const heldfolder&) = delete;
        ~heldfolder();
        void hold(int fresh);
        int fd = -1;
        bool owned = false;
    };

    // The host name of the entry in folder fd that stands for the wanted host name: 0, 53
    // when there is none, or the code of a failure to read the folder.
    int lookup(int fd, const std::string& wanted, std::string& found);
    // The folder the name's own part lies in, each folder of the name looked up in the one
    // before it from the drive's folder on: 0, 53 when the drive or a folder is not there
    // (a symbolic link is never followed to a folder), or the code of a failure.
    int walk(const dosname& name, heldfolder& into);
    int keep(int fd, bool writable, int& handle);
    openfile* file(int handle);

    // Each drive's folder, opened once; every name is taken relative to it. -1 with the
    // code of why there is none (53 for a letter that names no drive).
    std::array<int, 26> drivefolder{};
    std::array<int, 26> foldercode{};
    std::vector<int> opened;      // every folder descriptor, closed at the end
    std::vector<openfile> files;  // [handle]
};
