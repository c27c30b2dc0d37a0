// The scanner's searches written as plain loops, byte by byte: what every search kernel
// must find, for the tests and the fuzz check to hold the kernels against.
#pragma once

#include <cstddef>

#include "base/vectors.h"

// The first line end (10, or 138 with the bit-7 mark) in [p, end), or nullptr.
const char* plainlineend(const char* p, const char* end);
// The first line end that ends a paragraph's search: one at or after stop, one followed by
// five blanks, or one with fewer than lookahead characters after it before end.
lineturn plainturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead);
// Whether the n characters at p hold an end character (0 or 26).
bool plainend(const char* p, std::size_t n);
