// The PC text screen as an xterm.js terminal draws it: the bytes that turn the picture the
// terminal shows into the next one. Pure: the browser side sends what comes out unchanged.
#pragma once

#include <string>

#include "platform/screenimage.h"

// The escape sequences and UTF-8 characters that change what the terminal shows (shown)
// into wanted: only the cells that differ, or every cell when whole (the first picture,
// or one drawn over a terminal that was cleared); then the cursor's place, shape and
// visibility where they differ. Glyphs are the code page 437 table the terminal side
// uses; attributes are the terminal's normal and reverse for the two the programs use,
// colours, brightness and blinking for the rest.
std::string framebetween(const screenimage& shown, const screenimage& wanted, bool whole);
