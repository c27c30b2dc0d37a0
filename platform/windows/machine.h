// The real PC of a program in the Windows console: clock, display, keyboard and speaker, set
// up by runinconsole, which gives the console back on every way out of the program.
#pragma once

#include "platform/runmachine.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/keyboard.h"
#include "platform/windows/speaker.h"

class windowsmachine {
public:
    explicit windowsmachine(bool mute) : sound(clock, mute) {}
    windowsmachine(const windowsmachine&) = delete;
    windowsmachine& operator=(const windowsmachine&) = delete;
    ~windowsmachine() { restore(false); }

    // Takes over the console. False, with one line on standard error and nothing changed,
    // when standard input and output are no console.
    bool start(const char* programname);

    // Gives the console back, with the last picture left in sight when withpicture. Only
    // the first call counts.
    void restore(bool withpicture);

    windowsclock clock;
    windowsdisplay screen;
    windowskeyboard keys{screen};
    windowsspeaker sound;
    bool keeppicture = false;  // set by a program that ends after "*Break"
};

// Runs body(machine) in the console and returns its exit status; without a console returns
// 1 at once. The console is given back however body ends: by returning (with the picture
// kept when it set keeppicture) or by an exception (status 2).
template <class programbody>
int runinconsole(const char* programname, bool mute, programbody body) {
    windowsmachine machine(mute);
    return runmachine(machine, programname, body);
}
