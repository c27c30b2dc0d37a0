// The real PC of a program in the Windows console: clock, display, keyboard and speaker, set
// up by runinconsole, which gives the console back on every way out of the program.
#pragma once

#include <exception>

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

// Tells on standard error that the program stopped on an error it did not expect.
void reportunexpectedwindows(const char* programname, const char* what);

// Runs body(machine) in the console and returns its exit status; without a console returns
// 1 at once. The console is given back however body ends: by returning (with the picture
// kept when it set keeppicture) or by an exception (status 2).
template <class programbody>
int runinconsole(const char* programname, bool mute, programbody body) {
    windowsmachine machine(mute);
    if (!machine.start(programname)) return 1;
    try {
        int status = body(machine);
        machine.restore(machine.keeppicture);
        return status;
    } catch (const std::exception& e) {
        machine.restore(false);
        reportunexpectedwindows(programname, e.what());
    } catch (...) {
        machine.restore(false);
        reportunexpectedwindows(programname, "an unknown exception");
    }
    return 2;
}
