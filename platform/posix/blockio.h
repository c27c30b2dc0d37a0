// The host calls that the drives and the copies from the shell share: whole runs of bytes
// read from or written to a host file and files opened, however many calls the host takes
// for them and however often a signal breaks one off, and the identity of a file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "platform/drives.h"

// The device and inode that a file is known by, whatever its names.
fileidentity identityof(const struct stat& st);

// Reads up to want bytes from position at into buffer, stopping early at the end of the file
// or at position limit; done tells how many came. Returns 0 or the errno of the failing call.
int readall(int fd, std::uint8_t* buffer, std::size_t want, std::uint64_t at,
            std::uint64_t limit, std::size_t& done);

// Writes want bytes from buffer at position at, or at the descriptor's own position when at
// is negative (a pipe). Returns 0, the errno of the failing call, or ENOSPC when the host
// takes no more bytes.
int writeall(int fd, const std::uint8_t* buffer, std::size_t want, off_t at);

// Reads what one call gives, up to want bytes, at the descriptor's own position (a pipe):
// got 0 at its end. Returns 0 or the errno of the failing call.
int readonce(int fd, std::uint8_t* buffer, std::size_t want, std::size_t& got);

// open(2) tried again while a signal breaks it off: the descriptor, or -1 with errno.
int openunbroken(const char* path, int flags, mode_t mode = 0);
