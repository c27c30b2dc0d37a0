#include "copy/charsearch.h"

#include <cstring>

#include "copy/scanner.h"
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PARNO_X86 1
#endif

namespace {

bool islineend(unsigned char c) { return c == linefeed || c == softlinefeed; }

const char* findlineendplain(const char* p, const char* end) {
    for (; p < end; ++p)
        if (islineend(static_cast<unsigned char>(*p))) return p;
    return nullptr;
}

// The test of a line end at at: whether the scanner stops there.
inline bool turns(const char* at, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    const char* next = at + 1;
    return end - next < lookahead || at >= stop || std::memcmp(next, "     ", 5) == 0;
}

lineturn findlineturnplain(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    const char* linestart = p;
    for (const char* at = p; at < end; ++at) {
        if (!islineend(static_cast<unsigned char>(*at))) continue;
        if (turns(at, end, stop, lookahead)) return {at, linestart};
        linestart = at + 1;
    }
    return {nullptr, linestart};
}

bool holdsendplain(const char* p, std::size_t n) {
    return std::memchr(p, 26, n) != nullptr || std::memchr(p, 0, n) != nullptr;
}

#if PARNO_X86
const char* findlineendsse2(const char* p, const char* end) {
    const __m128i hard = _mm_set1_epi8(static_cast<char>(linefeed));
    const __m128i soft = _mm_set1_epi8(static_cast<char>(softlinefeed));
    for (; end - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, hard), _mm_cmpeq_epi8(v, soft)));
        if (m != 0) return p + __builtin_ctz(static_cast<unsigned>(m));
    }
    return findlineendplain(p, end);
}

__attribute__((target("avx2"))) const char* findlineendavx2(const char* p, const char* end) {
    const __m256i hard = _mm256_set1_epi8(static_cast<char>(linefeed));
    const __m256i soft = _mm256_set1_epi8(static_cast<char>(softlinefeed));
    for (; end - p >= 32; p += 32) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        auto m = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, hard), _mm256_cmpeq_epi8(v, soft))));
        if (m != 0) return p + __builtin_ctz(m);
    }
    return findlineendsse2(p, end);
}

// The line ends come out of one mask for each 16 or 32 characters, lowest first; the last
// characters that fill no vector are looked at plainly.
lineturn findlineturnsse2(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    const __m128i hard = _mm_set1_epi8(static_cast<char>(linefeed));
    const __m128i soft = _mm_set1_epi8(static_cast<char>(softlinefeed));
    const char* linestart = p;
    const char* w = p;
    for (; end - w >= 16; w += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
        auto m = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, hard), _mm_cmpeq_epi8(v, soft))));
        for (; m != 0; m &= m - 1) {
            const char* at = w + __builtin_ctz(m);
            if (turns(at, end, stop, lookahead)) return {at, linestart};
            linestart = at + 1;
        }
    }
    lineturn rest = findlineturnplain(w, end, stop, lookahead);
    return {rest.at, rest.linestart == w ? linestart : rest.linestart};
}

__attribute__((target("avx2"))) lineturn findlineturnavx2(const char* p, const char* end,
                                                           const char* stop, std::ptrdiff_t lookahead) {
    const __m256i hard = _mm256_set1_epi8(static_cast<char>(linefeed));
    const __m256i soft = _mm256_set1_epi8(static_cast<char>(softlinefeed));
    const char* linestart = p;
    const char* w = p;
    for (; end - w >= 32; w += 32) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
        auto m = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, hard), _mm256_cmpeq_epi8(v, soft))));
        for (; m != 0; m &= m - 1) {
            const char* at = w + __builtin_ctz(m);
            if (turns(at, end, stop, lookahead)) return {at, linestart};
            linestart = at + 1;
        }
    }
    lineturn rest = findlineturnplain(w, end, stop, lookahead);
    return {rest.at, rest.linestart == w ? linestart : rest.linestart};
}

// A record shorter than a vector is looked at plainly; else the vectors from the start and
// one that ends at the end, overlapping the one before it when n is no multiple of their size.
bool holdsendsse2(const char* p, std::size_t n) {
    if (n < 16) return holdsendplain(p, n);
    const __m128i zero = _mm_setzero_si128();
    const __m128i eof = _mm_set1_epi8(26);
    auto ends = [&](std::size_t at) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        return _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, eof));
    };
    __m128i any = ends(n - 16);
    for (std::size_t at = 0; at + 16 <= n; at += 16) any = _mm_or_si128(any, ends(at));
    return _mm_movemask_epi8(any) != 0;
}

__attribute__((target("avx2"))) bool holdsendavx2(const char* p, std::size_t n) {
    if (n < 32) return holdsendsse2(p, n);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i eof = _mm256_set1_epi8(26);
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + n - 32));
    __m256i any = _mm256_or_si256(_mm256_cmpeq_epi8(v, zero), _mm256_cmpeq_epi8(v, eof));
    for (std::size_t at = 0; at + 32 <= n; at += 32) {
        v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        any = _mm256_or_si256(any, _mm256_or_si256(_mm256_cmpeq_epi8(v, zero), _mm256_cmpeq_epi8(v, eof)));
    }
    return _mm256_movemask_epi8(any) != 0;
}

// The processor is asked once, when the program starts.
struct searches {
    const char* (*lineend)(const char*, const char*);
    lineturn (*turn)(const char*, const char*, const char*, std::ptrdiff_t);
    bool (*endcharacter)(const char*, std::size_t);
};

searches choose() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {findlineendavx2, findlineturnavx2, holdsendavx2};
    return {findlineendsse2, findlineturnsse2, holdsendsse2};
}

const searches chosen = choose();
#else
struct searches {
    const char* (*lineend)(const char*, const char*);
    lineturn (*turn)(const char*, const char*, const char*, std::ptrdiff_t);
    bool (*endcharacter)(const char*, std::size_t);
};
const searches chosen = {findlineendplain, findlineturnplain, holdsendplain};
#endif

}  // namespace

const char* findlineend(const char* p, const char* end) { return chosen.lineend(p, end); }

lineturn findlineturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    return chosen.turn(p, end, stop, lookahead);
}

bool holdsendcharacter(const char* p, std::size_t n) { return chosen.endcharacter(p, n); }
