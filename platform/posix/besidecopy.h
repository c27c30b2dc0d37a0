// The interactive run's copy written beside its place: a temporary in the copy's folder
// that mirrors the file at the copy's name and takes that name only when the copy is closed,
// so that a run that ends unfinished leaves the name as it was.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/temporarycopy.h"

// Whether the folder's disk has room for a temporary beside a file of earlier bytes while a
// copy is made of a document of document bytes: room for the longer of the earlier file and
// the longest copy the document can give.
bool roombeside(int folder, std::uint64_t earlier, std::uint64_t document);

// Makes a temporary in folder under the next of names that is what the file open as named
// is: its bytes, its owner and group, its mode. The temporary's descriptor with its name,
// or -1 (nothing left behind) when it cannot be made so exactly.
int mirrorbeside(int folder, int named, temporarynames& names, std::string& temporary);

// Whether entry in folder is the file open as fd (the entry itself, a link not followed).
bool namedas(int folder, const std::string& entry, int fd);
