#include "platform/windows/speaker.h"

#include <windows.h>

namespace {

// Beep takes 37 to 32,767 Hz; below that the PC's speaker sounds nothing a listener hears.
constexpr int lowest = 37;
constexpr int highest = 32767;

}  // namespace

windowsspeaker::~windowsspeaker() {
    {
        std::lock_guard<std::mutex> g(lock);
        ending = true;
        tones.clear();
    }
    wake.notify_all();
    if (player.joinable()) player.join();
}

void windowsspeaker::sound(int hz, std::int64_t start, std::int64_t duration) {
    if (mute || hz < lowest || hz > highest || duration <= 0) return;
    try {
        std::lock_guard<std::mutex> g(lock);
        if (!player.joinable()) player = std::thread([this] { play(); });
        tones.push_back(tone{hz, start, duration});
    } catch (...) {
        return;  // no thread or no memory for the tone: it keeps its time in silence
    }
    wake.notify_all();
}

void windowsspeaker::silence() {
    std::lock_guard<std::mutex> g(lock);
    tones.clear();
}

void windowsspeaker::play() {
    for (;;) {
        tone t{};
        {
            std::unique_lock<std::mutex> g(lock);
            wake.wait(g, [this] { return ending || !tones.empty(); });
            if (ending) return;
            t = tones.front();
            tones.pop_front();
        }
        clock.sleepuntil(t.start);
        DWORD ms = static_cast<DWORD>((t.duration + 999999) / 1000000);
        Beep(static_cast<DWORD>(t.hz), ms);
    }
}
