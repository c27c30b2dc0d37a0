// The host's files of a copy from the shell: the document opened for reading (standard input
// kept in a file of its own when it cannot be read at block positions), and the place of its
// copy: a regular file made under a temporary name beside it (platform/posix/temporarycopy),
// or standard output, a pipe or a device written straight.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/drives.h"

// The folder of a host path with its last slash ("" when it has none), and the name after it.
std::string folderof(const std::string& path);
std::string ownname(const std::string& path);

// "-" is standard input.
struct hostdocument {
    int fd = -1;
    bool ours = false;  // closed by closedocument
    fileidentity identity;
    std::uint64_t size = 0;
};

// What kept a document from being opened, with the errno that told it.
struct documentfault {
    enum kind {
        none,
        notopened,   // the open failed
        unreadable,  // the file cannot be looked at or read
        folder,      // a folder, not a document
        notregular,  // a FIFO, a device, a socket
        notkept,     // standard input could not be kept in keptin
    } what = none;
    int error = 0;
    std::string keptin;
};

// Opens path for reading without ever waiting on a FIFO or a device. Standard input that
// cannot be read at block positions is first read into a file of its own in $TMPDIR (or
// /tmp), no further than most bytes. On a fault d may hold a descriptor: closedocument
// closes it.
documentfault opendocument(const std::string& path, hostdocument& d, std::uint64_t most);
void closedocument(hostdocument& d);

// "-" is standard output.
struct copyplace {
    int fd = -1;
    std::string temporary;  // empty: written straight
    std::string target;     // the name the temporary takes when whole
};

struct placefault {
    enum kind {
        none,
        isdocument,  // the copy would be the document itself under another name
        folder,      // the copy's name is a folder
        notopened,   // the copy cannot be opened or its temporary made
    } what = none;
    int error = 0;
};

// Where the copy named copy is written. A regular copy is made under a temporary name beside
// it; a copy named through a symbolic link replaces the file the link stands for, beside it,
// and the link stays (/dev/stdout redirected to a file is that file, not /dev).
placefault placecopy(const std::string& copy, const fileidentity& document, copyplace& p);

// Closes the copy's descriptor (never standard output's): 0, or the errno of the close.
int closecopy(copyplace& p);
