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
    // progress line costs little. Never fails.
    virtual void present(const screenimage& image, bool now) = 0;

    // As present(image, false), and true. A display that has just decided to skip pictures
    // of this image for a while has the next ones only counted here, without a call of its
    // own: false for those.
    bool offer(const screenimage& image) {
        if (passby > 0 && &image == passing) {
            --passby;
            ++passed;
            return false;
        }
        present(image, false);
        return true;
    }

    // Gives the display back as it was before the program (leaves full-screen mode). With
    // keeppicture (the end after "*Break", which leaves the display mode alone) the last
    // picture stays visible on the display as it is afterwards. The screen model is not
    // changed. Called once, at the end of the program. Never fails.
    virtual void restore(bool keeppicture) = 0;

protected:
    // Set by the display: so many pictures of the image at passing that offer counts in
    // passed and hands on no further.
    int passby = 0;
    const screenimage* passing = nullptr;
    int passed = 0;
};
