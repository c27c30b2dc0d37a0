// The speaker of the PC: it only starts and stops tones; the console keeps them in order on
// the clock (platform/clock.h).
#pragma once

#include <cstdint>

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
