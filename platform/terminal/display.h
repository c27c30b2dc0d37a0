// The PC text screen shown on a real terminal through curses: 25x80 cells drawn with wide
// characters (or plain ASCII), attributes as reverse, blink, bold and colours, in the
// middle of a larger terminal, or on 24 rows without a row that is blank.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/screenimage.h"

class terminaldisplay final : public display {
public:
    terminaldisplay();
    ~terminaldisplay() override;

    // Sets the locale and takes over the terminal on standard input and output (raw keys,
    // no echo, keypad codes, a short Esc delay, the cursor hidden); a terminal smaller than
    // the screen is asked to grow (and is given its size back by restore). False when the
    // terminal cannot be used (an unknown terminal type, or one that cannot place its
    // cursor); nothing is changed then.
    bool start();

    int present(const screenimage& image, bool now) override;
    void restore(bool keeppicture) override;

    // True between start and restore: the terminal is in the program's hands.
    bool active() const { return started; }

    // What the terminal shows instead of the picture, if anything: the notice that it is too
    // small (fewer than 80 columns or 24 rows), or, on 24 rows, the notice that a picture
    // holds something on every one of its 25 rows.
    enum class notice { none, toosmall, allrows };
    notice shownnotice() const { return started ? shown : notice::none; }

    // A key at the all-rows notice: the picture is shown without its top row until one with
    // a blank row comes, or the terminal changes its size.
    void dismissnotice();

    // Whether the locale's characters are UTF-8 (else one byte each).
    bool utf8() const { return unicode; }

    // The terminal has changed its size: draws the picture again, or the notice of the size
    // needed while the terminal is too small.
    void resized();

private:
    void draw();
    // Which rows the picture may have: false when a notice stands instead (drawn); else
    // without is the row left out of a terminal one row short (1-based), or 0.
    bool rowsfor(int& without);
    // The terminal's row of the picture's row r (0-based), the row left out being skipped.
    int rowon(int r) const;
    // The cells that differ from those drawn, or all after a full erase: whether any went.
    bool drawcells();
    // The cells of the picture's row r (0-based) that are to go: whether any went.
    bool drawrow(int r);
    // The cursor, its shape and the refresh; nothing at all for the same picture again.
    void drawcursor(bool changed);
    void drawnotice(notice which);
    // For a picture handed over without now; keptback: the pictures counted with it.
    bool drawingdue(int& keptback);
    void pairinuse(short pair);                   // makes the colour pair where it is new

    struct glyphs;
    std::unique_ptr<glyphs> cache;  // the curses cells of the codes, made as they are drawn

    screenimage wanted;       // the picture last copied for drawing
    const screenimage* latest = nullptr;  // a picture handed over since, not yet copied
    screenimage drawn;        // the picture the terminal shows
    void* term = nullptr;     // the curses screen
    bool started = false;
    bool unicode = false;     // the locale can show the code page 437 glyphs
    bool colours = false;
    std::uint64_t pairsmade = 0;  // the colour pairs 1 to 64 made so far, a bit for each
    bool full = true;         // draw every cell next time
    bool pending = false;     // a picture waits to be drawn
    int cursorstate = -1;     // the visibility last set
    int shapestate = -1;      // the cursor style last sent, -1 when none was
    const char* setshape = nullptr;    // the terminal's cursor-style capability, if any
    std::string givebacksize;  // the request for the window's own size, when it was asked to grow
    int top = 0;   // where the screen stands in a larger terminal
    int left = 0;
    int leftout = 0;  // the row of the picture a terminal of 24 rows goes without, or 0
    notice shown = notice::none;
    bool dismissed = false;  // a key has answered the all-rows notice
    std::int64_t lastdraw = 0;
    int skipped = 0;  // pictures handed over since the last drawing, those kept back too
    std::int64_t lastclock = 0;  // the clock when a picture handed over last asked it
};
