#include "platform/windows/clock.h"

#include <windows.h>

std::int64_t windowsnanoseconds() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER c{};
    QueryPerformanceCounter(&c);
    std::int64_t ticks = c.QuadPart;
    return ticks / frequency * 1000000000LL + ticks % frequency * 1000000000LL / frequency;
}

void windowsclock::sleepuntil(std::int64_t t) {
    for (;;) {
        std::int64_t left = t - windowsnanoseconds();
        if (left <= 0) return;
        // Whole milliseconds up to the point, the last part of one taken in turns.
        DWORD ms = static_cast<DWORD>(left / 1000000);
        Sleep(ms > 0 ? ms : 0);
    }
}
