// The one translation of the system's error numbers (GetLastError) into the failure codes
// of base/failurecodes.h, so that every call of the Windows side reports its failures in
// the same words as the POSIX side.
#pragma once

#include <cstdint>
#include <string>

// err::filenotfound no such file, folder or drive, err::writeprotect a write-protected
// medium or a file the user may not write, err::notready a removable drive without its
// medium, err::diskfull a full disk or quota, err::toomanyfiles a file that cannot be made
// (one there already, too many open, held by another program), err::deviceio a device
// fault, err::outofmemory; err::mediaerror any other fault.
int windowserror(std::uint32_t error);

// The code of a failure to create a file: no room for another entry and no such folder are
// more ways the file cannot be created, err::toomanyfiles.
int windowscreateerror(std::uint32_t error);

// The words a line from the shell gives the system's error: those a POSIX system gives the
// same fault ("No such file or directory", "Permission denied", "No space left on device"
// ...), so that the lines read as on Linux; the system's own message for the rest.
std::string windowswords(std::uint32_t error);
