/*
 * Finds the line end at which the scanner has to stop and tells whether a run of characters holds
 * 26 or 0, with or without copying it. Plain loops do this one character at a time and also serve
 * input shorter than a vector. The vector kernels, generated by macro for 16 and 32 characters,
 * must give the same answers as the plain ones. The usable kernels are listed once during static
 * initialization, and the public calls at the end go through the last one listed. Nothing is
 * modified after that, so the searches share only constant data.
 */
#include "copy/charsearch.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/docformat.h"
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The target attribute and the __builtin calls below are GNU extensions, so the compiler is tested
// as well as the processor. Without this macro only the plain kernel is built.
#define PARNO_X86 1
#endif

namespace {

// The parameter is unsigned so that 138 compares as 138; a plain char may be signed and would then
// hold it as -118.
bool islineend(unsigned char c) { return c == doc::linefeed || c == doc::softlinefeed; }

// The test of a line end at at: whether the scanner stops there.
inline bool turns(const char* at, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    // The three tests after this are ordered: the count of characters left comes first, and with a
    // lookahead of at least 5 it keeps memcmp from reading past end. With 4 characters left and a
    // lookahead of 18 the scanner stops here and the blanks are not looked at.
    const char* next = at + 1;
    return end - next < lookahead || at >= stop || std::memcmp(next, "     ", 5) == 0;
}

// Every line end that does not stop the search moves linestart on, so both results come from one
// walk. With "ab", 10, "cd", 10 and five blanks, a lookahead of 5 and stop at end, the line end at
// 2 is passed and linestart becomes 3; the one at 5 has exactly five blanks after it, and the
// result is places 5 and 3.
lineturn findlineturnplain(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    const char* linestart = p;
    for (const char* at = p; at < end; ++at) {
        if (!islineend(static_cast<unsigned char>(*at))) continue;
        if (turns(at, end, stop, lookahead)) return {at, linestart};
        linestart = at + 1;
    }
    // Without a stop linestart is still meaningful: it is the beginning of the line left open at
    // end, or p when no line end was passed.
    return {nullptr, linestart};
}

bool holdsendplain(const char* p, std::size_t n) {
    // An n of 0 finds nothing and gives false. The second memchr runs only when the first has
    // found no 26.
    return std::memchr(p, doc::endoffile, n) != nullptr || std::memchr(p, doc::pastend, n) != nullptr;
}

bool copyendplain(char* to, const char* p, std::size_t n) {
    // The whole run is copied whatever the test then says; an end character does not cut the copy
    // short.
    std::memcpy(to, p, n);
    return holdsendplain(p, n);
}

#if PARNO_X86
// Whether the five characters after the line end at at are blanks; the first four as one word.
inline bool blanksafter(const char* at) {
    // Copied by memcpy because at + 1 can be any address, where reading through a cast pointer
    // could be misaligned.
    std::uint32_t four;
    std::memcpy(&four, at + 1, sizeof four);
    // All four bytes are 32, so byte order does not matter. This reads up to at + 5 without a
    // bounds test of its own; the kernels therefore compare at with limit first, which leaves at
    // least the lookahead after it. With 100 characters and a lookahead of 18, limit is at most
    // 82: a line end at 81 has 18 characters after it, one at 82 only 17 and stops at once.
    return four == 0x20202020u && at[5] == ' ';
}

// The vector operations each kernel is made of, for one width.
#define PARNO_VECTOR_OPS(attr, width, vec, load, store, set1, eq, orv, movemask, xorv, minv) \
    struct ops##width {                                                 \
        static constexpr std::ptrdiff_t size = width;                   \
        attr static vec at(const char* p) {                             \
            return load(reinterpret_cast<const vec*>(p));               \
        }                                                               \
        attr static void put(char* p, vec v) { store(reinterpret_cast<vec*>(p), v); } \
        attr static vec all(unsigned char c) { return set1(static_cast<char>(c)); } \
        /* A mask of the places that hold a or b, lowest place lowest. */ \
        attr static vec either(vec v, vec a, vec b) { return orv(eq(v, a), eq(v, b)); } \
        attr static vec join(vec a, vec b) { return orv(a, b); }        \
        attr static unsigned mask(vec v) { return static_cast<unsigned>(movemask(v)); } \
        /* Zero at the places that hold 0 or c, for any c: the lower of v and v ^ c. */ \
        attr static vec zeroorc(vec v, vec c) { return minv(v, xorv(v, c)); } \
        attr static vec lower(vec a, vec b) { return minv(a, b); } \
        attr static bool anyzero(vec v) { return mask(eq(v, set1(0))) != 0; } \
    };

// Allows AVX2 instructions in these helpers even when the rest of the file is built without them.
// They are inlined into kernels with the same target, which are listed only after the processor
// has been asked.
#define PARNO_AVX2 __attribute__((target("avx2"), always_inline))
// The minimum has to be the unsigned one. In zeroorc with c as 26, a 26 gives min(26, 0) = 0, a 0
// gives min(0, 26) = 0 and a 65 gives min(65, 91) = 65. When lower then merges vectors, a signed
// minimum would let 138, read as -118, hide such a 0. mask is unsigned for a similar reason: at
// width 32 a negative int widened to 64 bits would set all the upper places. Loads and stores are
// the unaligned kind, so any address will do.
PARNO_VECTOR_OPS(inline, 16, __m128i, _mm_loadu_si128, _mm_storeu_si128, _mm_set1_epi8, _mm_cmpeq_epi8, _mm_or_si128,
                 _mm_movemask_epi8, _mm_xor_si128, _mm_min_epu8)
PARNO_VECTOR_OPS(PARNO_AVX2, 32, __m256i, _mm256_loadu_si256, _mm256_storeu_si256, _mm256_set1_epi8, _mm256_cmpeq_epi8,
                 _mm256_or_si256, _mm256_movemask_epi8, _mm256_xor_si256, _mm256_min_epu8)

// Both searches written once for a width. The line ends come out of one mask for each
// two vectors, lowest first, and the last characters that fill no vector are looked at
// plainly. Before limit a line end has the lookahead after it and lies before the stop, so
// that only five blanks after it stop the search there.
// A record shorter than a vector is looked at plainly too; else the vectors from its start
// and one that ends at its end, overlapping the one before when n is no multiple of them.
#define PARNO_SEARCH_KERNEL(attr, width)                                                     \
    attr lineturn findlineturn##width(const char* p, const char* end, const char* stop,      \
                                      std::ptrdiff_t lookahead) {                            \
        using v = ops##width;                                                                \
        const auto hard = v::all(doc::linefeed);                                             \
        const auto soft = v::all(doc::softlinefeed);                                         \
        const char* linestart = p;                                                           \
        const char* limit = end - p > lookahead ? end - lookahead : p;                       \
        if (stop < limit) limit = stop;                                                      \
        const char* w = p;                                                                   \
        for (; end - w >= 2 * v::size; w += 2 * v::size) {                                   \
            std::uint64_t m = v::mask(v::either(v::at(w), hard, soft)) |                     \
                              std::uint64_t{v::mask(v::either(v::at(w + v::size), hard, soft))} << v::size; \
            for (; m != 0; m &= m - 1) {                                                     \
                const char* at = w + __builtin_ctzll(m);                                     \
                if (at >= limit || blanksafter(at)) return {at, linestart};                  \
                linestart = at + 1;                                                          \
            }                                                                                \
        }                                                                                    \
        if (end - w >= v::size) {                                                            \
            for (unsigned m = v::mask(v::either(v::at(w), hard, soft)); m != 0; m &= m - 1) { \
                const char* at = w + __builtin_ctz(m);                                       \
                if (at >= limit || blanksafter(at)) return {at, linestart};                  \
                linestart = at + 1;                                                          \
            }                                                                                \
            w += v::size;                                                                    \
        }                                                                                    \
        if (w == end) return {nullptr, linestart};                                           \
        if (end - p < v::size) {                                                             \
            lineturn rest = findlineturnplain(w, end, stop, lookahead);                      \
            return {rest.at, rest.linestart == w ? linestart : rest.linestart};              \
        }                                                                                    \
        /* The last characters: the vector that ends at end, without those looked at. */     \
        const char* last = end - v::size;                                                    \
        unsigned m = v::mask(v::either(v::at(last), hard, soft)) >> (w - last) << (w - last); \
        for (; m != 0; m &= m - 1) {                                                         \
            const char* at = last + __builtin_ctz(m);                                        \
            if (at >= limit || blanksafter(at)) return {at, linestart};                      \
            linestart = at + 1;                                                              \
        }                                                                                    \
        return {nullptr, linestart};                                                         \
    }                                                                                        \
    attr bool holdsend##width(const char* p, std::size_t n) {                                \
        using v = ops##width;                                                                \
        if (n < static_cast<std::size_t>(v::size)) return holdsendplain(p, n);               \
        /* The end characters are 0 and 26: a place that holds either is zero in the     */ \
        /* lowest of every vector's zeroorc, four vectors a round.                         */ \
        static_assert(doc::pastend == 0);                                                    \
        const auto eof = v::all(doc::endoffile);                                             \
        auto low = v::zeroorc(v::at(p + n - v::size), eof);                                  \
        std::size_t at = 0;                                                                  \
        for (; at + 4 * v::size <= n; at += 4 * v::size)                                     \
            low = v::lower(low, v::lower(v::lower(v::zeroorc(v::at(p + at), eof),            \
                                                  v::zeroorc(v::at(p + at + v::size), eof)), \
                                         v::lower(v::zeroorc(v::at(p + at + 2 * v::size), eof), \
                                                  v::zeroorc(v::at(p + at + 3 * v::size), eof)))); \
        for (; at + v::size <= n; at += v::size) low = v::lower(low, v::zeroorc(v::at(p + at), eof)); \
        return v::anyzero(low);                                                              \
    }                                                                                        \
    /* holdsend while the characters are copied: the same vectors, each stored as read. */  \
    attr bool copyend##width(char* to, const char* p, std::size_t n) {                       \
        using v = ops##width;                                                                \
        if (n < static_cast<std::size_t>(v::size)) return copyendplain(to, p, n);            \
        const auto eof = v::all(doc::endoffile);                                             \
        const auto last = v::at(p + n - v::size);                                            \
        auto low = v::zeroorc(last, eof);                                                    \
        std::size_t at = 0;                                                                  \
        for (; at + 4 * v::size <= n; at += 4 * v::size) {                                   \
            const auto a = v::at(p + at), b = v::at(p + at + v::size);                       \
            const auto c = v::at(p + at + 2 * v::size), d = v::at(p + at + 3 * v::size);     \
            v::put(to + at, a);                                                              \
            v::put(to + at + v::size, b);                                                    \
            v::put(to + at + 2 * v::size, c);                                                \
            v::put(to + at + 3 * v::size, d);                                                \
            low = v::lower(low, v::lower(v::lower(v::zeroorc(a, eof), v::zeroorc(b, eof)),   \
                                         v::lower(v::zeroorc(c, eof), v::zeroorc(d, eof)))); \
        }                                                                                    \
        for (; at + v::size <= n; at += v::size) {                                           \
            const auto a = v::at(p + at);                                                    \
            v::put(to + at, a);                                                              \
            low = v::lower(low, v::zeroorc(a, eof));                                         \
        }                                                                                    \
        v::put(to + n - v::size, last);                                                      \
        return v::anyzero(low);                                                              \
    }

PARNO_SEARCH_KERNEL(, 16)
PARNO_SEARCH_KERNEL(__attribute__((target("avx2"))), 32)

std::vector<searchkernel> usable() {
    // Makes sure the processor's features have been read before __builtin_cpu_supports is asked,
    // since this function runs during static initialization.
    __builtin_cpu_init();
    // SSE2 belongs to every x86-64 processor and needs no test. In findlineturn16, 40 characters
    // are taken as places 0 to 31 in one round, then as the vector at 24 to 39 with its lowest 8
    // mask bits cleared, as those places were already looked at. The kernel returns before that
    // step when nothing is left, because the shift would then equal the vector width, which at 32
    // is undefined for an unsigned.
    std::vector<searchkernel> k{{"plain", findlineturnplain, holdsendplain, copyendplain},
                                {"sse2", findlineturn16, holdsend16, copyend16}};
    // Tested at run time because an AVX2 instruction faults on a processor without it. It is added
    // last so that back() picks the widest kernel.
    if (__builtin_cpu_supports("avx2")) k.push_back({"avx2", findlineturn32, holdsend32, copyend32});
    return k;
}
#else
// One entry is enough for the rest: back() is then the plain kernel.
std::vector<searchkernel> usable() { return {{"plain", findlineturnplain, holdsendplain, copyendplain}}; }
#endif

// The processor is asked once, when the program starts.
const std::vector<searchkernel> kernels = usable();
// Has to stay below kernels: statics in one file are initialized in the order they are written,
// and back() needs a filled list. The entry is copied, so a search reads its function pointer
// without going through the vector.
const searchkernel chosen = kernels.back();

}  // namespace

// The span only refers to kernels, which is const and lives until the program ends, so callers may
// keep it but own nothing.
std::span<const searchkernel> searchkernels() { return kernels; }

// The returned pointers point into the caller's text and are good only as long as it is. An empty
// range, p equal to end, gives nullptr and p. stop may lie beyond end; then only the lookahead and
// the five blanks decide.
lineturn findlineturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    return chosen.turn(p, end, stop, lookahead);
}

// No kernel reads outside the n characters: a run shorter than one vector goes to the plain test,
// and a longer one that is no multiple of the width is finished by a vector that ends exactly at
// its end.
bool holdsendcharacter(const char* p, std::size_t n) { return chosen.endcharacter(p, n); }

// Needs room for n characters at to and writes no further. With 16 at a time, 40 characters are
// stored as places 0 to 15, 16 to 31 and 24 to 39; places 24 to 31 are written twice with the same
// values.
bool copyholdingend(char* to, const char* from, std::size_t n) { return chosen.copyend(to, from, n); }
