// The PC speaker on Windows: every tone at its frequency and length through the system's
// Beep, which waits while it sounds, so a thread of its own plays the tones while the
// program keeps them in order on the clock. Muted, every tone keeps its time in silence.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/speaker.h"
#include "platform/windows/clock.h"

class windowsspeaker final : public speaker {
public:
    windowsspeaker(windowsclock& c, bool muted) : clock(c), mute(muted) {}
    ~windowsspeaker() override;

    void sound(int hz, std::int64_t start, std::int64_t duration) override;
    // A tone that has begun sounds to its end (Beep cannot be cut short); one not yet begun
    // is dropped.
    void silence() override;

private:
    struct tone {
        int hz;
        std::int64_t start;
        std::int64_t duration;
    };
    void play();

    windowsclock& clock;
    bool mute;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<tone> tones;
    bool ending = false;
    std::thread player;
};
