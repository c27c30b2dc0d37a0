// The host's files of a copy from the shell: the document opened for reading (standard input
// kept in a file of its own when it cannot be read at block positions), and the place of its
// copy: a regular file made under a temporary name beside it (platform/posix/temporarycopy),
// or standard output, a pipe or a device written straight.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/copyhost.h"
#include "platform/drives.h"
#include "platform/posix/lettinggo.h"
#include "platform/posix/temporarycopy.h"

// The folder of a host path with its last slash ("" when it has none), and the name after it.
std::string folderof(const std::string& path);
std::string ownname(const std::string& path);

// A failure of the host's own: its kind, and the words of the errno that told it.
hostresult failed(hostresult::kind what, int error, std::string keptin = {});

// "-" is standard input.
struct hostdocument {
    int fd = -1;
    bool ours = false;  // closed by closedocument
    fileidentity identity;
    std::uint64_t size = 0;
    mode_t mode = 0666;  // its permission bits (0666 for a pipe)
    gid_t group = static_cast<gid_t>(-1);  // its group (none for a pipe)
    struct stat status {};  // what was found of it (all zero for a pipe)
};

// Opens path for reading without ever waiting on a FIFO or a device. Standard input that
// cannot be read at block positions is first read into a file of its own in $TMPDIR (or
// /tmp), no further than most bytes. On a fault d may hold a descriptor: closedocument
// closes it.
hostresult opendocument(const std::string& path, hostdocument& d, std::uint64_t most);
void closedocument(hostdocument& d);

// The descriptor that a name of a standard stream stands for, as the shell opened it: "-"
// and /dev/stdout are 1, /dev/stderr is 2, /dev/fd/N and /proc/self/fd/N are N; -1 for any
// other name.
int streamdescriptor(const std::string& name);

// Whether name stands for standard output: a name of that stream, or of any descriptor or
// file that is the file standard output is.
bool isstandardoutput(const std::string& name);

// Standard input, output and error that the program was started without are taken by
// /dev/null, opened so that a read or a write on them fails, as it would have: no file the
// program opens takes their numbers.
void keepstandardstreams();

// Where a copy goes.
struct copyplace {
    int fd = -1;
    bool stream = false;       // a descriptor as the shell opened it: never closed or cut
    std::string temporary;     // empty: written straight
    std::string target;        // the name the temporary takes when whole
    int earlier = -1;          // the copy there before, held until the temporary has its name
    fileidentity identity;     // the file written: the stream, the device or the temporary
};

// Where the copy named copy of the document is written. A standard stream is written as
// the shell opened it (appending where it appends). Any entry of that name is kept when
// keepexisting is true; else one that is a symbolic link, a folder, a FIFO, a device or a
// socket is refused without being opened. A regular copy is made under the next of names
// beside it, granting no more than the document: its read and write bits less the umask,
// and the document's group where the user may give it (else the group's bits no more than
// the others' of the document). An earlier copy of that name is held as the interactive
// run holds its copy, and the new one gets its mode, and its owner and group where the user
// may give them (group and others' bits go when the group cannot be kept, so that nobody
// gains).
hostresult placecopy(const std::string& copy, const hostdocument& document, bool keepexisting,
                     temporarynames& names, copyplace& p);
// The same for a copy named otherwise than as a standard stream, whose name was looked at
// (lstat) just before: looked is what that found, nullptr when it found nothing.
hostresult placecopy(const std::string& copy, const struct stat* looked, const hostdocument& document,
                     bool keepexisting, temporarynames& names, copyplace& p);

// The whole copy (its descriptor closed) takes its name: done, kept (keepexisting, and a
// file of that name has come since), inuse, or notopened with the words of the rename's
// failure. The temporary is gone in every case but none; the earlier copy is let go in
// every case, a replaced one by closer.
hostresult finishcopy(copyplace& p, bool keepexisting, lettinggo& closer);

// The copy that is not whole goes.
void abandoncopy(copyplace& p);

// Closes the copy's descriptor (never a standard stream's).
hostresult closecopy(copyplace& p);
