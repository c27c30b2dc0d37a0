// The real clock on Windows: the performance counter, in nanoseconds, and a sleep until a
// point on it.
#pragma once

#include <cstdint>

#include "platform/clock.h"

std::int64_t windowsnanoseconds();

class windowsclock final : public timesource {
public:
    std::int64_t now() override { return windowsnanoseconds(); }
    void sleepuntil(std::int64_t t) override;
};
