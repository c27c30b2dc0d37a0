// A host name as a line of text may show it: quoted as a POSIX shell reads it back when it
// holds what would break the line or reach a terminal raw, else as it is. The quoting is
// the same on every host; which characters are printable is the host side's to say
// (platform/posix/shownname.h, platform/windows/shownname.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The host's judgement of the bytes at name[at]: the length of the one printable character
// that begins there (at least 1), or 0 when they are no printable character of the host's
// text, or a format character.
using printablecharacter = std::size_t (*)(const std::string& name, std::size_t at);

// The name as it is when every byte of it is printable ASCII or, by the host's judgement, a
// printable character, and it does not begin with a quote or $', which would look quoted.
// Else the whole name in quotes, each run of what is not printable as $'...' with \n, \t
// and the like or octal bytes: "new\nline.doc" shows as 'new'$'\n''line.doc', a single
// quote as \'.
std::string shownname(const std::string& name, printablecharacter printable);

// Characters that draw nothing of their own but change how the text around them is shown
// or read: the format characters of Unicode (direction marks, embeddings, overrides and
// isolates, zero-width spaces and joiners, the byte order mark, the tag characters and
// the rest) and the line and paragraph separators. A host counts most of them as
// printable; a name holding one is quoted all the same.
bool formatcharacter(std::uint32_t c);
