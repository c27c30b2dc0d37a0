// The clock and the speaker of the PC. Time is monotonic, in nanoseconds; the console keeps
// tones in order on it, the speaker only starts and stops them.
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

class speaker {
public:
    speaker() = default;
    speaker(const speaker&) = delete;
    speaker& operator=(const speaker&) = delete;
    virtual ~speaker() = default;

    // Starts a tone of frequency hz lasting duration nanoseconds, beginning at start (the
    // clock's time), and returns at once. The caller never starts a tone while another
    // sounds. Never fails.
    virtual void sound(int hz, std::int64_t start, std::int64_t duration) = 0;

    // Cuts off a tone that is still sounding. Never fails.
    virtual void silence() = 0;
};
