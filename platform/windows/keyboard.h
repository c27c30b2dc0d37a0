// The PC keyboard in the Windows console: key records read without echo or line editing and
// turned into PC keys (platform/windows/keytable.h); Ctrl-C and Ctrl-Break are the break
// key, not the console's signal; closing the console asks the program to stop. A wait for a
// key blocks on the console's input without using the processor.
#pragma once


#include "platform/keyboard.h"
#include "platform/windows/display.h"

class windowskeyboard final : public queuedkeyboard {
public:
    explicit windowskeyboard(windowsdisplay& d) : screen(d) {}
    ~windowskeyboard() override { restore(); }

    // Takes the console's input on standard input (raw keys, the window's size changes
    // reported, the break keys caught). False when standard input is no console.
    bool start();
    // Gives the input its modes back. Only the first call counts.
    void restore();

    void idle(std::int64_t deadline) override;
    bool stoprequested() override;

    // Once the program has restored the console after a request to stop: the close event's
    // handler, which holds the process until then, may let it end.
    static void stopped();

private:
    void readwaiting() override;

    windowsdisplay& screen;
    void* input = nullptr;
    unsigned long savedmode = 0;
    bool started = false;
};
