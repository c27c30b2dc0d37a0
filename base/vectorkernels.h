// The loops of base/vectors.h written once for any vector width, each beside its plain
// loop. A width is a type V of static functions over its vector type, vectorwidth<16> or
// vectorwidth<32> below (base/vectors.cpp takes the 16-byte one, base/vectorswide.cpp the
// 32-byte one, compiled for the processors that have it):
//   size                  the bytes in one vector
//   at(p), put(p, v)      load and store at any alignment
//   all(c), zero()        c, or 0, in every place
//   either(v, a, b)       a mask vector of the places that hold what a or b holds there
//   lower(a, b)           the lower of each place
//   zeroorc(v, c)         zero at the places that hold 0 or c, for any c: lower(v, v ^ c)
//   mask(v)               the top bit of each place, lowest place lowest
//   anyzero(v)            whether a place holds 0
// Everything here has internal linkage: the file that includes it for the wide vectors is
// compiled for a processor that others lack, and none of its code may stand in for the
// plain code of another file at the link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "base/docformat.h"
#include "base/vectors.h"

namespace {

#if defined(__SSE2__)
// The operations above for the vectors of width bytes, in the compiler's vector type; only
// the mask has no spelling of its own there. A width is used only in a file compiled for
// the processors that have it.
template <int width>
struct vectorwidth {
    typedef unsigned char vector __attribute__((vector_size(width)));
    static constexpr std::ptrdiff_t size = width;
    static vector at(const void* p) {
        vector v;
        std::memcpy(&v, p, width);
        return v;
    }
    static void put(void* p, vector v) { std::memcpy(p, &v, width); }
    static vector all(unsigned char c) { return vector{} + c; }
    static vector zero() { return vector{}; }
    static vector either(vector v, vector a, vector b) { return reinterpret_cast<vector>((v == a) | (v == b)); }
    static vector lower(vector a, vector b) { return a < b ? a : b; }
    static vector zeroorc(vector v, vector c) { return lower(v, v ^ c); }
    static unsigned mask(vector v) {
        if constexpr (width == 16)
            return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(v)));
        else
            return static_cast<unsigned>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(v)));
    }
    static bool anyzero(vector v) { return mask(reinterpret_cast<vector>(v == zero())) != 0; }
};
#endif

inline bool islineend(unsigned char c) { return c == doc::linefeed || c == doc::softlinefeed; }

// Whether the five characters after the line end at at are blanks; the first four as one word.
inline bool blanksafter(const char* at) {
    std::uint32_t four;
    std::memcpy(&four, at + 1, sizeof four);
    return four == 0x20202020u && at[5] == ' ';
}

// --- the line turn -----------------------------------------------------------------------

inline lineturn plainturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    const char* linestart = p;
    for (const char* at = p; at < end; ++at) {
        if (!islineend(static_cast<unsigned char>(*at))) continue;
        if (end - (at + 1) < lookahead || at >= stop || std::memcmp(at + 1, "     ", 5) == 0)
            return {at, linestart};
        linestart = at + 1;
    }
    return {nullptr, linestart};
}

// The line ends come out of one mask for each two vectors, lowest first, and the last
// characters that fill no vector are looked at plainly. Before limit a line end has the
// lookahead after it and lies before the stop, so that only five blanks after it stop the
// search there.
template <class V>
lineturn vectorturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    const auto hard = V::all(doc::linefeed);
    const auto soft = V::all(doc::softlinefeed);
    const char* linestart = p;
    const char* limit = end - p > lookahead ? end - lookahead : p;
    if (stop < limit) limit = stop;
    // The line ends of mask m, whose lowest place stands at from: at the one that turns,
    // true with the turn in found.
    lineturn found{};
    auto turnsin = [&](std::uint64_t m, const char* from) {
        for (; m != 0; m &= m - 1) {
            const char* at = from + __builtin_ctzll(m);
            if (at >= limit || blanksafter(at)) {
                found = {at, linestart};
                return true;
            }
            linestart = at + 1;
        }
        return false;
    };
    const char* w = p;
    for (; end - w >= 2 * V::size; w += 2 * V::size) {
        std::uint64_t m = V::mask(V::either(V::at(w), hard, soft)) |
                          std::uint64_t{V::mask(V::either(V::at(w + V::size), hard, soft))} << V::size;
        if (turnsin(m, w)) return found;
    }
    if (end - w >= V::size) {
        if (turnsin(V::mask(V::either(V::at(w), hard, soft)), w)) return found;
        w += V::size;
    }
    if (w == end) return {nullptr, linestart};
    if (end - p < V::size) {
        lineturn rest = plainturn(w, end, stop, lookahead);
        return {rest.at, rest.linestart == w ? linestart : rest.linestart};
    }
    // The last characters: the vector that ends at end, without those looked at.
    const char* last = end - V::size;
    std::uint64_t m = V::mask(V::either(V::at(last), hard, soft)) >> (w - last) << (w - last);
    if (turnsin(m, last)) return found;
    return {nullptr, linestart};
}

// --- the end characters ------------------------------------------------------------------

inline bool plainend(const char* p, std::size_t n) {
    return std::memchr(p, doc::endoffile, n) != nullptr || std::memchr(p, doc::pastend, n) != nullptr;
}

inline bool plaincopyend(char* to, const char* p, std::size_t n) {
    std::memcpy(to, p, n);
    return plainend(p, n);
}

// The end characters are 0 and 26: a place that holds either is zero in the lowest of
// every vector's zeroorc, four vectors a round. A text shorter than a vector is looked at
// plainly; else the vectors from its start and one that ends at its end, overlapping the
// one before when n is no multiple of them.
template <class V>
bool vectorend(const char* p, std::size_t n) {
    static_assert(doc::pastend == 0);
    if (n < static_cast<std::size_t>(V::size)) return plainend(p, n);
    const auto eof = V::all(doc::endoffile);
    auto low = V::zeroorc(V::at(p + n - V::size), eof);
    std::size_t at = 0;
    for (; at + 4 * V::size <= n; at += 4 * V::size)
        low = V::lower(low, V::lower(V::lower(V::zeroorc(V::at(p + at), eof), V::zeroorc(V::at(p + at + V::size), eof)),
                                     V::lower(V::zeroorc(V::at(p + at + 2 * V::size), eof),
                                              V::zeroorc(V::at(p + at + 3 * V::size), eof))));
    for (; at + V::size <= n; at += V::size) low = V::lower(low, V::zeroorc(V::at(p + at), eof));
    return V::anyzero(low);
}

// vectorend while the characters are copied: the same vectors, each stored as read.
template <class V>
bool vectorcopyend(char* to, const char* p, std::size_t n) {
    if (n < static_cast<std::size_t>(V::size)) return plaincopyend(to, p, n);
    const auto eof = V::all(doc::endoffile);
    const auto last = V::at(p + n - V::size);
    auto low = V::zeroorc(last, eof);
    std::size_t at = 0;
    for (; at + 4 * V::size <= n; at += 4 * V::size) {
        const auto a = V::at(p + at), b = V::at(p + at + V::size);
        const auto c = V::at(p + at + 2 * V::size), d = V::at(p + at + 3 * V::size);
        V::put(to + at, a);
        V::put(to + at + V::size, b);
        V::put(to + at + 2 * V::size, c);
        V::put(to + at + 3 * V::size, d);
        low = V::lower(low, V::lower(V::lower(V::zeroorc(a, eof), V::zeroorc(b, eof)),
                                     V::lower(V::zeroorc(c, eof), V::zeroorc(d, eof))));
    }
    for (; at + V::size <= n; at += V::size) {
        const auto a = V::at(p + at);
        V::put(to + at, a);
        low = V::lower(low, V::zeroorc(a, eof));
    }
    V::put(to + n - V::size, last);
    return V::anyzero(low);
}

// --- records and blocks ------------------------------------------------------------------

// f(0), f(1) ... f(n - 1), written out: the moves of a record or a block are a few
// instructions each, which a loop's count would double.
template <std::size_t n, class F>
inline void unrolled(F f) {
    [&]<std::size_t... i>(std::index_sequence<i...>) { (f(i), ...); }(std::make_index_sequence<n>{});
}

inline void plainzero(std::uint8_t* at) { std::memset(at, 0, doc::blocksize); }

inline void plainblock(std::uint8_t* to, const std::uint8_t* from) { std::memcpy(to, from, doc::blocksize); }

inline void plainrecord(std::uint8_t* at, const std::uint8_t* data) {
    std::memcpy(at, data, doc::recordlength);
    plainzero(at + doc::recordlength);
}

template <class V>
void vectorzero(std::uint8_t* at) {
    static_assert(doc::blocksize % V::size == 0);
    const auto zero = V::zero();
    unrolled<doc::blocksize / V::size>([&](std::size_t i) { V::put(at + i * V::size, zero); });
}

template <class V>
void vectorblock(std::uint8_t* to, const std::uint8_t* from) {
    unrolled<doc::blocksize / V::size>([&](std::size_t i) { V::put(to + i * V::size, V::at(from + i * V::size)); });
}

// The record's whole vectors, then the one that ends at its end over the last of them.
template <class V>
void vectorrecord(std::uint8_t* at, const std::uint8_t* data) {
    constexpr std::size_t whole = doc::recordlength / V::size, last = doc::recordlength - V::size;
    unrolled<whole>([&](std::size_t i) { V::put(at + i * V::size, V::at(data + i * V::size)); });
    V::put(at + last, V::at(data + last));
    vectorzero<V>(at + doc::recordlength);
}

// --- screen cells --------------------------------------------------------------------------

inline bool plaincells(std::uint8_t* cells, const unsigned char* p, std::size_t n, std::uint8_t attr) {
    if (n < 4) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] < 32) return false;
    for (std::size_t i = 0; i < n; ++i) {
        cells[2 * i] = p[i];
        cells[2 * i + 1] = attr;
    }
    return true;
}

inline bool plainsame(const std::uint8_t* cells, const char* p, std::size_t n, std::uint8_t attr) {
    for (std::size_t i = 0; i < n; ++i)
        if (cells[2 * i] != static_cast<unsigned char>(p[i]) || cells[2 * i + 1] != attr) return false;
    return true;
}

}  // namespace
