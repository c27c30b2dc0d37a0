// The loops that go 16 or 32 bytes at a time where the processor can: the scanner's
// searches through document text, the record files' moves of a record and a block, and the
// console's runs of shown characters into screen cells. Each has a plain loop beside its
// vector kernels (base/vectorkernels.h); the widest set that the processor runs is chosen
// once, when the program starts, and the tests hold every set against the plain one.
#pragma once

#include <cstddef>
#include <cstdint>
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

// A record of the document format's length (255) from data to at, then a block's length
// (128) of zero bytes after it; the two lie apart.
void putrecord(std::uint8_t* at, const std::uint8_t* data);

// A block's length of bytes from from to to, which lie apart.
void copyblock(std::uint8_t* to, const std::uint8_t* from);

// A block's length of zero bytes at at.
void zeroblock(std::uint8_t* at);

// Screen cells are two bytes each, the character and then its attribute.
// The cells of the n characters from p, in the attribute attr, from cells on: false, with
// nothing written, when one of them is below 32 (where the characters that act are) or n
// is below 4.
bool putcells(std::uint8_t* cells, const unsigned char* p, std::size_t n, std::uint8_t attr);

// Whether the n cells from cells show the n characters from p in the attribute attr.
bool samecells(const std::uint8_t* cells, const char* p, std::size_t n, std::uint8_t attr);

// One way of making all of the above: plain, or with the vectors of one width.
struct vectorkernel {
    const char* name;
    lineturn (*turn)(const char*, const char*, const char*, std::ptrdiff_t);
    bool (*endcharacter)(const char*, std::size_t);
    bool (*copyend)(char*, const char*, std::size_t);
    void (*record)(std::uint8_t*, const std::uint8_t*);
    void (*block)(std::uint8_t*, const std::uint8_t*);
    void (*zero)(std::uint8_t*);
    bool (*cells)(std::uint8_t*, const unsigned char*, std::size_t, std::uint8_t);
    bool (*same)(const std::uint8_t*, const char*, std::size_t, std::uint8_t);
};
// Every set that this processor can run, the plain one first and the one chosen last.
std::span<const vectorkernel> vectorkernels();
