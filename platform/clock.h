// The clock of the PC. Time is monotonic, in nanoseconds; the console keeps tones in order
// on it.
#pragma once

#include <cstdint>

class timesource {
public:
    timesource() = default;
    timesource(const timesource&) = delete;
    timesource& operator=(const timesource&) = delete;
    virtual ~timesource() = default;

    // Monotonic time in nanoseconds. Never fails.
    virtual std::int64_t now() = 0;

    // Returns when now() has reached t (at once when it has already). The simulated clock
    // advances to t instantly. Never fails.
    virtual void sleepuntil(std::int64_t t) = 0;
};
