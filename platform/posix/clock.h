// The real clock of the program: the system's monotonic clock, in nanoseconds, with a
// sleep that waits for a point on it however often a signal interrupts it.
#pragma once

#include <cstdint>

#include "platform/clock.h"

// The monotonic clock now, in nanoseconds. Never fails.
std::int64_t monotonicnanoseconds();

class posixclock final : public timesource {
public:
    std::int64_t now() override { return monotonicnanoseconds(); }
    void sleepuntil(std::int64_t t) override;
};
