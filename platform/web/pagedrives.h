// Drives A to D held by a web page: each a disk of its own with a size, a directory that
// holds so many entries and a write-protect switch, its files in the page's memory. The
// page keeps the bytes and the disks' conditions; names are looked up here, by the same
// rules as the host drives. Built with Emscripten only.
#pragma once

#include <string>

#include "platform/drives.h"

class pagedrives final : public drives {
public:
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
    // Only the page's own program changes its drives: a name stands for what it opened.
    bool stillnamed(int) override { return true; }
    // The page gives up the files written from now on as they are closed (web/page/disks.js).
    void abandonwrites() override;

private:
    // The page's number of the folder the name's own part lies in, -1 when a folder of it
    // is not there; drive is 0 to 3.
    int walk(int drive, const dosname& name);
    // The entry of the folder that stands for wanted, empty when none does.
    std::string choose(int drive, int folder, const std::string& wanted, bool& isfolder);
};
