#include "base/vectors.h"

#include <vector>

#include "base/vectorkernels.h"
#include "base/vectorswide.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The 16-byte vectors, which every processor of the 64-bit PC has.
using ops16 = vectorwidth<16>;

// The record copied as the plain one, the zeros after it in vectors: the compiler's own
// memset of a block is a string store, which takes longer than the record it follows.
void recordthenzeros16(std::uint8_t* at, const std::uint8_t* data) {
    std::memcpy(at, data, doc::recordlength);
    vectorzero<ops16>(at + doc::recordlength);
}

// The cells' kernels speak in the processor's own 16-byte vectors.
__m128i load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
void store16(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// plaincells as two overlapping windows of 4, 8 or 16 characters: each character and the
// attribute interleaved into the cells.
bool cells16(std::uint8_t* at, const unsigned char* p, std::size_t n, std::uint8_t attr) {
    const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
    const __m128i last = _mm_set1_epi8(31);
    auto below32 = [&](__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, last), v)); };
    if (n >= 16) {
        for (std::size_t from = 0; from + 16 <= n; from += 16)
            if (below32(load16(p + from)) != 0) return false;
        if (below32(load16(p + n - 16)) != 0) return false;
        auto put = [&](std::size_t from) {
            __m128i v = load16(p + from);
            store16(at + 2 * from, _mm_unpacklo_epi8(v, attrs));
            store16(at + 2 * from + 16, _mm_unpackhi_epi8(v, attrs));
        };
        for (std::size_t from = 0; from + 16 <= n; from += 16) put(from);
        put(n - 16);
        return true;
    }
    if (n >= 8) {
        __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 8));
        if ((below32(_mm_unpacklo_epi64(a, b)) & 0xFFFF) != 0) return false;
        store16(at, _mm_unpacklo_epi8(a, attrs));
        store16(at + 2 * (n - 8), _mm_unpacklo_epi8(b, attrs));
        return true;
    }
    if (n >= 4) {
        std::int32_t x;
        std::int32_t y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        __m128i a = _mm_cvtsi32_si128(x);
        __m128i b = _mm_cvtsi32_si128(y);
        if ((below32(_mm_unpacklo_epi32(a, b)) & 0xFF) != 0) return false;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(a, attrs));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 2 * (n - 4)), _mm_unpacklo_epi8(b, attrs));
        return true;
    }
    return false;
}

// plainsame for 16 characters or more: the first sixteen and the last sixteen, which
// overlap when fewer than 32, each with the attribute between them against the cells.
bool same16(const std::uint8_t* cells, const char* p, std::size_t n, std::uint8_t attr) {
    if (n < 16) return plainsame(cells, p, n, attr);
    const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
    auto same = [&](std::size_t from) {
        __m128i v = load16(p + from);
        __m128i lo = load16(cells + 2 * from);
        __m128i hi = load16(cells + 2 * from + 16);
        __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(lo, _mm_unpacklo_epi8(v, attrs)),
                                   _mm_cmpeq_epi8(hi, _mm_unpackhi_epi8(v, attrs)));
        return _mm_movemask_epi8(eq) == 0xFFFF;
    };
    std::size_t from = 0;
    for (; from + 16 < n; from += 16)
        if (!same(from)) return false;
    return same(n - 16);
}

const vectorkernel narrow{"sse2",     vectorturn<ops16>, vectorend<ops16>, vectorcopyend<ops16>, recordthenzeros16,
                          plainblock, vectorzero<ops16>, cells16,         same16};
#endif

const vectorkernel plain{"plain",    plainturn, plainend,   plaincopyend, plainrecord,
                         plainblock, plainzero, plaincells, plainsame};

std::vector<vectorkernel> usable() {
    std::vector<vectorkernel> k{plain};
#if defined(__SSE2__)
    k.push_back(narrow);
#endif
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (const vectorkernel* wide = widevectorkernel(); wide != nullptr && __builtin_cpu_supports("avx2")) {
        // What the wide set leaves out, the one below it does.
        vectorkernel w = *wide;
        const vectorkernel& below = k.back();
        if (w.zero == nullptr) w.zero = below.zero;
        if (w.cells == nullptr) w.cells = below.cells;
        if (w.same == nullptr) w.same = below.same;
        k.push_back(w);
    }
#endif
    return k;
}

// The processor is asked once, when the program starts.
const std::vector<vectorkernel> kernels = usable();
const vectorkernel chosen = kernels.back();

}  // namespace

std::span<const vectorkernel> vectorkernels() { return kernels; }

lineturn findlineturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    return chosen.turn(p, end, stop, lookahead);
}

bool holdsendcharacter(const char* p, std::size_t n) { return chosen.endcharacter(p, n); }

bool copyholdingend(char* to, const char* from, std::size_t n) { return chosen.copyend(to, from, n); }

void putrecord(std::uint8_t* at, const std::uint8_t* data) { chosen.record(at, data); }

void copyblock(std::uint8_t* to, const std::uint8_t* from) { chosen.block(to, from); }

// The zeros of a block and the screen cells take the 16-byte kernels whatever the
// processor, called straight rather than through the chosen set: they are too short for
// wider ones to pay.
void zeroblock(std::uint8_t* at) {
#if defined(__SSE2__)
    vectorzero<ops16>(at);
#else
    plainzero(at);
#endif
}

bool putcells(std::uint8_t* cells, const unsigned char* p, std::size_t n, std::uint8_t attr) {
#if defined(__SSE2__)
    return cells16(cells, p, n, attr);
#else
    return plaincells(cells, p, n, attr);
#endif
}

bool samecells(const std::uint8_t* cells, const char* p, std::size_t n, std::uint8_t attr) {
#if defined(__SSE2__)
    return same16(cells, p, n, attr);
#else
    return plainsame(cells, p, n, attr);
#endif
}
