// The scanner's searches through document text: the line end to stop at, and whether a
// record holds an end character; 16 or 32 characters at a time where the processor can.
#pragma once

#include <cstddef>
#include <span>

// The first line end (10 or 138) from p on, before end, that the scanner must stop at: one
// that five blanks follow, or fewer than lookahead characters, or that lies at stop or
// beyond; at is nullptr when there is none. linestart is where the line that it ends
// begins: just after the line end before it, or p. lookahead is 5 at least: the five after
// a line end are read. Both kinds of line end come out of one pass: a search for the hard
// line end alone would run over every soft line of a paragraph again.
struct lineturn {
    const char* at;
    const char* linestart;
};
lineturn findlineturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead);

// Whether the n characters from p hold character 26 or 0.
bool holdsendcharacter(const char* p, std::size_t n);

// Copies the n characters from p to to, which lies apart from them, and tells whether they
// hold character 26 or 0: the copy and the test in one pass over them.
bool copyholdingend(char* to, const char* p, std::size_t n);

// One way of making the searches: plain, or with the vectors of one width. The scanner
// uses the widest that the processor has; the tests hold each against the plain one.
struct searchkernel {
    const char* name;
    lineturn (*turn)(const char*, const char*, const char*, std::ptrdiff_t);
    bool (*endcharacter)(const char*, std::size_t);
    bool (*copyend)(char*, const char*, std::size_t);
};
// Every kernel that this processor can run, the plain one first.
std::span<const searchkernel> searchkernels();
