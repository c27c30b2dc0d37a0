// The simulated PC for tests: a display that keeps the last picture, a keyboard fed from a
// queue and a script, a clock that advances instantly, and a speaker that logs every tone.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

class simdisplay final : public display {
public:
    int present(const screenimage& image, bool now) override;
    void restore(bool keeppicture) override {
        restored = true;
        keptpicture = keeppicture;
    }

    screenimage shown;    // the last picture handed over
    int presents = 0;     // every call
    int drawings = 0;     // calls with now
    bool restored = false;
    bool keptpicture = false;
};

// Screen text of one row (80 characters, codes as they are) and the whole screen.
std::string rowtext(const screenimage& image, int row);
std::string screentext(const screenimage& image);      // 25 lines joined by '\n'
std::string attributetext(const screenimage& image);   // 25 lines: '.' normal 7, 'R' reverse 112, '?' other

class simclock final : public timesource {
public:
    std::int64_t now() override { return time; }
    void sleepuntil(std::int64_t t) override {
        if (t > time) time = t;
    }
    std::int64_t time = 1000000000;  // starts at one second
};

struct tonerecord {
    int hz;
    std::int64_t start;
    std::int64_t duration;
};

class simspeaker final : public speaker {
public:
    void sound(int hz, std::int64_t start, std::int64_t duration) override {
        tones.push_back({hz, start, duration});
    }
    void silence() override { ++silenced; }
    std::vector<tonerecord> tones;
    int silenced = 0;
};

// Thrown when the program waits for a key and the script has no step left.
struct scriptended {
    std::string screen;
};

class simkeyboard final : public keyboard {
public:
    explicit simkeyboard(simclock& c) : clk(c) {}

    bool poll(pckey& key) override;
    // Plays the next step of the script; with none left, throws scriptended.
    void idle(std::int64_t deadline) override;
    bool stoprequested() override { return stop; }

    // Keys typed now (type-ahead). Characters are ordinary keys; use special() for others.
    void type(const std::string& characters);
    void special(std::uint8_t scan);
    void ctrlbreak();

    // A step runs when the program waits for a key with none queued.
    std::deque<std::function<void()>> script;
    std::function<std::string()> describe;  // the screen, for a script that ran out
    std::deque<pckey> queue;
    bool stop = false;
    int waits = 0;

private:
    simclock& clk;
};
