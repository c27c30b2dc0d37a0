// The PC text screen in the Windows console: a screen buffer of the program's own, 80x25
// where the console allows (the window set to that size too), drawn cell by cell with the
// console API in the PC's colours and glyphs; a larger window shows the screen in its
// middle. The console's own buffer, with what the user had there, comes back at the end.
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/screenimage.h"

class windowsdisplay final : public display {
public:
    windowsdisplay() = default;
    ~windowsdisplay() override { restore(false); }

    // Takes the console on standard output. False when there is none (output redirected)
    // or no buffer can be made; nothing is changed then.
    bool start();

    int present(const screenimage& image, bool now) override;
    void restore(bool keeppicture) override;

    // The console's window has changed its size: the picture is placed and drawn again.
    void resized();

    bool active() const { return started; }

private:
    void place();
    void draw(bool all);

    void* original = nullptr;  // the console's buffer before the program
    void* buffer = nullptr;    // the program's own
    bool started = false;
    screenimage wanted;        // the picture last handed over
    screenimage drawn;         // the picture the console shows
    bool full = true;          // draw every cell next time
    bool pending = false;      // a picture waits to be drawn
    int top = 0;               // where the screen stands in a larger window
    int left = 0;
    std::int64_t lastdraw = 0;
    int cursorstate = -1;      // visibility and height last set, -1 for none yet
    int cursorheight = -1;
};

// From now on a crash gives the console its own buffer back before the program dies; the
// Windows main arms it once the display has started.
void armconsolerestore(windowsdisplay& d);
