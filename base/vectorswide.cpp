// The 32-byte vectors. This file alone is compiled for processors with AVX2 (see the
// CMakeLists); base/vectors.cpp asks the processor before it hands out these kernels, and
// every function here has internal linkage but the one that hands them out.
#include "base/vectorswide.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "base/vectorkernels.h"

namespace {

struct ops32 {
    static constexpr std::ptrdiff_t size = 32;
    static __m256i at(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void put(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    static __m256i all(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
    static __m256i zero() { return _mm256_setzero_si256(); }
    static __m256i either(__m256i v, __m256i a, __m256i b) {
        return _mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b));
    }
    static __m256i lower(__m256i a, __m256i b) { return _mm256_min_epu8(a, b); }
    static __m256i zeroorc(__m256i v, __m256i c) { return lower(v, _mm256_xor_si256(v, c)); }
    static unsigned mask(__m256i v) { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }
    static bool anyzero(__m256i v) { return mask(_mm256_cmpeq_epi8(v, zero())) != 0; }
};

// The zeros of a block and the screen cells take the 16-byte kernels (nullptr here): they
// are too short for wider ones to pay.
const vectorkernel wide{"avx2",           vectorturn<ops32>, vectorend<ops32>, vectorcopyend<ops32>, vectorrecord<ops32>,
                        vectorblock<ops32>, nullptr,           nullptr,          nullptr};

}  // namespace

const vectorkernel* widevectorkernel() { return &wide; }
#else
const vectorkernel* widevectorkernel() { return nullptr; }
#endif
