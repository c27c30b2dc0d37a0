// The names a user types for a file: a drive, a base name and an extension, split as DOS
// splits them before a record file is opened.
#pragma once

#include "base/text.h"
#include "platform/drives.h"

// Splits a file name into drive, base name and extension; fails with 52. Besides the
// splitting rules, a character that no DOS directory entry can hold fails with 52, so a
// typed name never reaches beyond the drive's directory.
dosname splitname(const text& name);
