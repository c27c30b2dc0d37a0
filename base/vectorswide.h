// The kernels of the 32-byte vectors, from the one file compiled for the processors that
// have them (base/vectorswide.cpp); nullptr where the build has none.
#pragma once

#include "base/vectors.h"

const vectorkernel* widevectorkernel();
