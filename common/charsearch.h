// The scanner's searches through document text: the next line end, and whether a record
// holds an end character; 32 characters at a time where the processor can.
#pragma once

#include <cstddef>

// The first character 10 or 138 from p on, before end; nullptr when there is none. Both
// kinds are looked for in one pass: a search for the hard line end alone would run over
// every soft line of a paragraph again for each of them.
const char* findlineend(const char* p, const char* end);

// Whether the n characters from p hold character 26 or 0.
bool holdsendcharacter(const char* p, std::size_t n);
