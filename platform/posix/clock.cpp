/*
 * Deadlines are absolute points on the same monotonic clock that now reads.
 */
#include "platform/posix/clock.h"

#include <cerrno>
#include <ctime>

std::int64_t monotonicnanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void posixclock::sleepuntil(std::int64_t t) {
    if (t <= 0) return;
    timespec until{};
    until.tv_sec = static_cast<time_t>(t / 1000000000LL);
    // The remainder stays below one second, as timespec demands: 2500000000 gives 2 s and
    // 500000000 ns.
    until.tv_nsec = static_cast<long>(t % 1000000000LL);
    // An absolute wake-up time lets an interrupted sleep simply start again.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
