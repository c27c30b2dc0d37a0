// The one translation of the host's errno values into the failure codes of base/
// failurecodes.h, so that every host call reports its failures in the same words, and into
// the host's own words for the lines of a copy from the shell. Inside
// platform/posix a host call answers 0 or its errno; the drives above answer these codes
// and the host's side of a copy a hostresult with the host's words (platform/copyhost.h).
#pragma once

#include <string>

// err::filenotfound no such file, err::diskfull disk full, err::toomanyfiles cannot create,
// err::writeprotect write-protected, err::notready not ready, err::mediaerror any other
// fault, err::outofmemory.
int errorcode(int error);

// The code of a failure to open a folder or a file for reading: one the user may not even
// read is err::filenotfound, not a write-protected disk.
int openingcode(int error);

// The code of a failure to create a file: a directory or file system without room for
// another entry (no inodes left) is one more way the file cannot be created,
// err::toomanyfiles, not the full disk that running out of space while writing is.
int createcode(int error);

// The host's own words for error ("No space left on device").
std::string errorwords(int error);
