// Whether two names may stand for one file. The same device and inode always are one; so
// are names of one folder that differ only in case where the folder folds case, as exFAT
// and FAT do (through FUSE each spelling even gets an inode number of its own), and a file
// seen through an overlay beside the same file in the layer below it (the overlay shows the
// lower file's inode number, size and times under a device of its own). A folder is asked
// whether it folds case: both spellings are found in it, and its listing holds only one of
// them.
#pragma once

#include <sys/stat.h>

#include <string>

// a and b are host paths, sa and sb what lstat found for them (stat for names whose links
// are to be followed).
bool maybeonefile(const std::string& a, const struct stat& sa, const std::string& b,
                  const struct stat& sb);

// The name folded for a comparison without regard to case: ASCII letters and the letters
// of UTF-8 that have a lower case in lower case, other bytes as they are.
std::string foldedcase(const std::string& name);
