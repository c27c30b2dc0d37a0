// The text display of the PC: something that shows a screenimage. The console model is the
// truth about the screen; a display only shows a picture of it.
#pragma once

#include "platform/screenimage.h"

class display {
public:
    display() = default;
    display(const display&) = delete;
    display& operator=(const display&) = delete;
    virtual ~display() = default;

    // Shows the image. With now true (before every wait for a key or a tone) it is drawn at
    // once; otherwise the display may skip it when it drew recently, so that a fast-changing
    // progress line costs little. Returns how many of the pictures without now that follow
    // the display counts as handed over already: the caller may keep them back, up to that
    // many in a row, without a call. 0 for a picture drawn. Never fails.
    virtual int present(const screenimage& image, bool now) = 0;

    // Gives the display back as it was before the program (leaves full-screen mode). With
    // keeppicture (the end after "*Break", which leaves the display mode alone) the last
    // picture stays visible on the display as it is afterwards. The screen model is not
    // changed. Called once, at the end of the program. Never fails.
    virtual void restore(bool keeppicture) = 0;
};
