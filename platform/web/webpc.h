// The PC of a program in a web page: the display is an xterm.js terminal, the keyboard its
// keys, the clock the browser's, the speaker Web Audio. Every wait (for a key, a tone, or a
// drawing in a long copy) gives the browser its turn and returns when the program may go
// on, so the program keeps its own control flow. Built with Emscripten only.
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/screenimage.h"
#include "platform/clock.h"
#include "platform/speaker.h"

class webdisplay final : public display {
public:
    // A picture handed over without now is drawn at most this often (nanoseconds), and
    // each such drawing lets the browser show it and take keys before the program goes on.
    static constexpr std::int64_t drawinterval = 33000000;

    int present(const screenimage& image, bool now) override;
    void restore(bool keeppicture) override;

private:
    void draw(const screenimage& image);

    screenimage shown;
    bool first = true;
    bool restored = false;
    std::int64_t lastdraw = 0;
};

class webkeyboard final : public keyboard {
public:
    bool poll(pckey& key) override;
    void idle(std::int64_t deadline) override;
    // True once the page has asked the program to end (another program is started).
    bool stoprequested() override;
};

class webclock final : public timesource {
public:
    std::int64_t now() override;
    void sleepuntil(std::int64_t t) override;
};

// Tones of the program's frequencies and lengths; the page plays them once the user has
// pressed a key or clicked (browsers allow no sound before) and while it is not muted.
class webspeaker final : public speaker {
public:
    explicit webspeaker(timesource& c) : clock(c) {}
    void sound(int hz, std::int64_t start, std::int64_t duration) override;
    void silence() override;

private:
    timesource& clock;
};

// Tells the page that the program has ended with its exit status (-1: asked to stop).
void tellpageended(int status);
