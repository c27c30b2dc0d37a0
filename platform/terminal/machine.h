// The real PC of a program on a terminal: clock, display, keyboard and speaker, set up by
// runonterminal, which gives the terminal back on every way out of the program.
#pragma once

#include "platform/runmachine.h"
#include "platform/posix/clock.h"
#include "platform/terminal/display.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/speaker.h"

class terminalmachine {
public:
    terminalmachine() = default;
    terminalmachine(const terminalmachine&) = delete;
    terminalmachine& operator=(const terminalmachine&) = delete;
    ~terminalmachine() { restore(false); }

    // Takes over the terminal. False, with one line on standard error and nothing changed,
    // when there is no terminal on standard input and output or curses cannot drive it.
    bool start(const char* programname);

    // Gives the terminal back, with the last picture left in sight when withpicture. Only
    // the first call counts.
    void restore(bool withpicture) { screen.restore(withpicture); }

    posixclock clock;
    terminaldisplay screen;
    terminalkeyboard keys{screen};
    terminalspeaker sound;
    bool keeppicture = false;  // set by a program that ends after "*Break"
};

// Runs body(machine) on the real terminal and returns its exit status; without a usable
// terminal returns 1 at once. The terminal is given back however body ends: by returning
// (with the picture kept when it set keeppicture) or by an exception (status 2).
template <class programbody>
int runonterminal(const char* programname, programbody body) {
    terminalmachine machine;
    return runmachine(machine, programname, body);
}
