// The simulated PC's keys are typed through the one test kit.
#pragma once

#include "tests/support/simpc.h"
