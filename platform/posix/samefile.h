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
#include <string_view>
#include <unordered_map>

// What folders answered when asked whether they fold case, kept for each folder on its
// disk (another disk mounted there is asked again) for as long as the answers are kept.
class caseanswers {
public:
    // Whether the folder holds x and y, spellings of one name in different case, as one
    // entry: both are found in it, and its listing does not hold both.
    bool foldscase(const std::string& folder, std::string_view x, std::string_view y);

private:
    std::unordered_map<std::string, bool> known;
};

// a and b are host paths, sa and sb what lstat found for them (stat for names whose links
// are to be followed); answers keeps what folders were found to do.
bool maybeonefile(const std::string& a, const struct stat& sa, const std::string& b,
                  const struct stat& sb, caseanswers& answers);

// The name folded for a comparison without regard to case: ASCII letters and the letters
// of UTF-8 that have a lower case in lower case, other bytes as they are.
std::string foldedcase(const std::string& name);

// Whether a and b are one name without regard to case: their folded names are the same.
bool samefolded(std::string_view a, std::string_view b);
