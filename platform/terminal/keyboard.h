// The PC keyboard on a real terminal: curses' wide-character reads decoded into PC keys,
// a wait that sleeps on the terminal, and the requests to stop (signals, a lost terminal).
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/terminal/display.h"
#include "platform/keyboard.h"
#include "platform/terminal/keydecode.h"

// Installs the handlers of SIGTERM, SIGHUP, SIGINT and the other signals whose default is
// to end the program (SIGQUIT, SIGUSR1 ...), which only note the request (and do not
// restart an interrupted wait), and ignores SIGXFSZ; a signal ignored when the program
// started stays ignored. Called before the terminal is taken
// over, so that curses leaves these signals to the program.
void catchstopsignals();

// The first signal that asked the program to stop, or 0 when none has.
int stoppedbysignal();

class terminalkeyboard final : public keyboard {
public:
    // The display is told when the terminal changes its size.
    explicit terminalkeyboard(terminaldisplay& d) : screen(d), decoder({}) {}

    // Learns the terminal's special keys from terminfo, once the display has started.
    void start();

    bool poll(pckey& key) override;
    void idle(std::int64_t deadline) override;
    bool stoprequested() override;

private:
    void readwaiting();
    void dropatnotice(std::vector<pckey>& out, std::size_t from);

    terminaldisplay& screen;
    keydecoder decoder;
    std::deque<pckey> queue;
    bool lost = false;  // the terminal has gone
};
