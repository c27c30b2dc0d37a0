// The disk drives of the PC, as the record file layer needs them: files named by a drive
// letter, folders and a name, read and written in 128-byte blocks at block positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/docformat.h"
#include "base/failurecodes.h"

// A DOS file name as the record layer has split it: drive letter 'A'..'Z' (0 for the
// current drive), base name and extension filled up with blanks, case as typed. A name
// may also lie in folders inside the drive, and its own part may be a long name that the
// 8.3 fields cannot hold; both in code page 437, as typed.
struct dosname {
    char drive = 0;
    char base[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char ext[3] = {' ', ' ', ' '};
    std::vector<std::string> folders;  // from the top of the drive down, each one part
    std::string longname;              // the file's own part when it is no 8.3 name, else empty
};

// What the drives report for one open file: the device and file numbers that tell whether
// two open files are one and the same file.
struct fileidentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const fileidentity&) const = default;
};

// Every call returns err::none on success or a failure code of base/failurecodes.h (named
// here without err::): filenotfound no such file or no such drive, toomanyfiles cannot
// create, writeprotect write-protected, notready not ready, mediaerror media error,
// deviceio device I/O error, diskfull disk full, outofmemory.
class drives {
public:
    drives() = default;
    drives(const drives&) = delete;
    drives& operator=(const drives&) = delete;
    virtual ~drives() = default;

    // Opens an existing regular file. Each folder and then the file is looked up in the
    // folder before it: the name as given first, else without regard to case. With
    // forwriting, a file on a write-protected disk still opens (writes to it then fail with
    // writeprotect, until the disk takes them), and an entry that is a symbolic link fails
    // with toomanyfiles: nothing is ever written through one. Sets handle (>= 0). Fails with
    // filenotfound when no such file, folder or drive, notready, mediaerror, outofmemory.
    virtual int openexisting(const dosname& name, bool forwriting, int& handle) = 0;

    // Creates a new empty file under the name as given (padding blanks dropped) in its
    // folder, which must exist. Fails with toomanyfiles when it cannot be created (no such
    // drive or folder, a name no directory can hold, a full directory, no room on the disk
    // for another entry), writeprotect on a write-protected disk, notready, mediaerror.
    virtual int create(const dosname& name, int& handle) = 0;

    // The file's length in bytes. Fails with notready, mediaerror.
    virtual int length(int handle, std::uint64_t& bytes) = 0;

    // Reads count blocks from block first on into buffer (count * 128 bytes), in one
    // operation. Bytes past the end of the file read as zero bytes. Fails with notready,
    // mediaerror.
    virtual int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) = 0;

    // Writes count whole blocks from block first on, in one operation; the file grows to
    // the end of the last block written. Fails with diskfull, writeprotect, notready,
    // mediaerror, deviceio, toomanyfiles.
    virtual int writeblocks(int handle, std::uint32_t first, int count,
                            const std::uint8_t* buffer) = 0;

    // Closes the file; the system records its length. Fails with writeprotect, notready,
    // mediaerror; the handle is released even then.
    virtual int close(int handle) = 0;

    // The identity of an open file. Never fails for an open handle.
    virtual fileidentity identity(int handle) = 0;

    // Cuts the file off after its first bytes (bytes a multiple of 128, not beyond its
    // length). Fails with writeprotect, notready, mediaerror, deviceio.
    virtual int shorten(int handle, std::uint64_t bytes) = 0;

    // Holds the file for this program alone until it is closed. False when another program
    // holds it; true also on a disk that keeps no such holds. Never fails.
    virtual bool holdalone(int handle) = 0;

    // Whether the file's name still stands for the open file: false when another program
    // has put another file in its place under that name, or removed it; true on a drive
    // that cannot tell. Never fails.
    virtual bool stillnamed(int handle) = 0;

    // The program ends, before its work is done, in a way that nothing on its screen tells
    // (a signal, a terminal gone, the page starting another run): from now on a file written
    // is given up as it is closed rather than kept. A drive that writes a copy beside its
    // place keeps the name as it was; one that wrote in place removes what it made or wrote
    // there. On a drive that keeps whatever was written, as a diskette does, nothing changes.
    // Never fails.
    virtual void abandonwrites() {}
};
