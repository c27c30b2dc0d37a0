// A host name as a line of text may show it: quoted as a POSIX shell reads it back when it
// holds what would break the line or reach a terminal raw, else as it is.
#pragma once

#include <string>

// The name as it is when every byte of it is a printable character of the locale, none of
// them a format character (a direction mark, a zero-width space, a tag character), and it
// does not begin with a quote or $', which would look quoted. Else the whole name in
// quotes, each run of what is not printable as $'...' with \n, \t and the like or octal
// bytes: "new\nline.doc" shows as 'new'$'\n''line.doc', a single quote as \'.
std::string shownname(const std::string& name);
