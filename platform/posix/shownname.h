// A host name as a line of text may show it on a POSIX system: the quoting of
// platform/shownname.h, with the printable characters those of the user's locale.
#pragma once

#include <string>

#include "platform/shownname.h"

// The length of the character of the user's locale at name[at] when it is printable and no
// format character, else 0. The locale is taken at the first call.
std::size_t localeprintable(const std::string& name, std::size_t at);

inline std::string shownname(const std::string& name) { return shownname(name, localeprintable); }
