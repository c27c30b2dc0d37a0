// The name of a document's copy, one rule for the dialogs and the command line: the
// document's name up to the first period of its own part, a period and the copy's
// extension.
#pragma once

#include <string_view>

#include "base/text.h"

// The extension of the copy, put after the period of the output name and offered by the
// output defaults dialog.
inline constexpr const char* copyextension = "PNX";

// The extension as answered: what follows the first period, at most three characters, the
// copy's own for an empty answer. Its case is kept.
text extensionof(const text& answer);

// The parts of a document's name that its copy's name is made of: its folders, up to and
// with the last separator ('\' on a drive, '/' on the host), and its own name up to the
// first period (without it). A period in a folder's name would otherwise put every copy
// from that folder into one file beside it.
// Both are parts of the name they were taken from.
struct nameparts {
    std::string_view folders;
    std::string_view stem;
};
nameparts namepartsof(std::string_view name, char separator);

// folders, stem, a period and extension; longer than a text can be fails with 5.
text copyname(const nameparts& parts, std::string_view extension);
