// The PC character set (code page 437) as a terminal shows it: each of the 256 codes as a
// Unicode character, with a plain ASCII stand-in for a terminal that cannot show those.
#pragma once

#include <cstdint>
#include <string>

// The Unicode character that shows code: code 0 as a blank, 1-31 and 127 as the PC's
// glyphs, 32-126 as ASCII, 128-255 as the PC's letters, lines and symbols.
char32_t cp437unicode(std::uint8_t code);

// A printable ASCII character (32-126) that stands in for code where Unicode cannot be shown.
char cp437ascii(std::uint8_t code);

// The code whose glyph is u, or -1 when the PC character set has none. Characters below
// 128 are their own codes (the control characters included); the glyphs of 1-31 and 127
// give those codes back.
int cp437fromunicode(char32_t u);

// Appends u to s in UTF-8: one to four bytes.
void appendutf8(std::string& s, char32_t u);
