// The scanner's searches through document text: the next line end, and whether a record
// holds an end character; 32 characters at a time where the processor can.
#pragma once

#include <cstddef>
#include <cstring>

// The first character 10 or 138 from p on, before end; nullptr when there is none. Both
// kinds are looked for in one pass: a search for the hard line end alone would run over
// every soft line of a paragraph again for each of them.
const char* findlineend(const char* p, const char* end);

// The first line end from p on, before end, that the scanner must stop at: one that five
// blanks follow, or fewer than lookahead characters, or that lies at stop or beyond; at is
// nullptr when there is none. linestart is where the line that it ends begins: just after
// the line end before it, or p. lookahead is 5 at least: the five after a line end are read.
struct lineturn {
    const char* at;
    const char* linestart;
};
lineturn findlineturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead);

// Whether the n characters from p hold character 26 or 0.
bool holdsendcharacter(const char* p, std::size_t n);
