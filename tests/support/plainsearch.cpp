/*
 * Gives slow but obvious answers to compare faster searches with; plainturn steps from one line
 * end to the next through plainlineend, while plainend stands alone.
 */
#include "tests/support/plainsearch.h"

#include <cstring>

const char* plainlineend(const char* p, const char* end) {
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) == 10 || static_cast<unsigned char>(*p) == 138) return p;
    return nullptr;
}

lineturn plainturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    const char* linestart = p;
    for (const char* at = plainlineend(p, end); at != nullptr; at = plainlineend(at + 1, end)) {
        const char* next = at + 1;
        // The lookahead test must come first: with a lookahead of at least 5, it keeps memcmp from
        // reading past end.
        if (end - next < lookahead || at >= stop || std::memcmp(next, "     ", 5) == 0) return {at, linestart};
        linestart = next;
    }
    return {nullptr, linestart};
}

bool plainend(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == 0 || p[i] == 26) return true;
    return false;
}
