// The 32-byte vectors. This file alone is compiled for processors with AVX2 (see the
// CMakeLists); base/vectors.cpp asks the processor before it hands out these kernels, and
// every function here has internal linkage but the one that hands them out.
#include "base/vectorswide.h"

#if defined(__AVX2__)
#include "base/vectorkernels.h"

namespace {

using ops32 = vectorwidth<32>;

// The zeros of a block and the screen cells take the 16-byte kernels (nullptr here): they
// are too short for wider ones to pay.
const vectorkernel wide{"avx2",           vectorturn<ops32>, vectorend<ops32>, vectorcopyend<ops32>, vectorrecord<ops32>,
                        vectorblock<ops32>, nullptr,           nullptr,          nullptr};

}  // namespace

const vectorkernel* widevectorkernel() { return &wide; }
#else
const vectorkernel* widevectorkernel() { return nullptr; }
#endif
