// The PC keyboard on a real terminal: curses' wide-character reads decoded into PC keys,
// a wait that sleeps on the terminal, and the requests to stop (signals, a lost terminal).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/terminal/display.h"
#include "platform/keyboard.h"
#include "platform/posix/signals.h"
#include "platform/terminal/keydecode.h"

class terminalkeyboard final : public queuedkeyboard {
public:
    // The display is told when the terminal changes its size.
    explicit terminalkeyboard(terminaldisplay& d) : screen(d), decoder({}) {}

    // Learns the terminal's special keys from terminfo, once the display has started.
    void start();

    void idle(std::int64_t deadline) override;
    bool stoprequested() override;

private:
    void readwaiting() override;
    void dropatnotice(std::vector<pckey>& out, std::size_t from);

    terminaldisplay& screen;
    keydecoder decoder;
    bool lost = false;  // the terminal has gone
};
