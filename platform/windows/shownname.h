// A host name as a line of text may show it on Windows: the quoting of platform/shownname.h,
// with the printable characters those the system counts so. Windows names are UTF-16 and
// the program holds them in UTF-8, whatever the console's code page.
#pragma once

#include <string>

#include "platform/shownname.h"

// The length of the UTF-8 character at name[at] when the system counts it defined and no
// control character, and it is no format character; else 0 (bytes that are no UTF-8 too).
std::size_t windowsprintable(const std::string& name, std::size_t at);

inline std::string windowsshownname(const std::string& name) {
    return shownname(name, windowsprintable);
}
