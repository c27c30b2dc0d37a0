// The PC's screen as the Windows console's cells: each code's glyph from the one code page
// 437 table, each attribute as the console's colour bits. A pure translation, tested
// without a console.
#pragma once

#include <cstdint>

#include "platform/screenimage.h"

struct consolecell {
    char16_t glyph = u' ';
    std::uint16_t attributes = 7;
    bool operator==(const consolecell&) const = default;
};

// The console's cell for a PC cell. The console numbers its colours as the PC does (blue 1,
// green 2, red 4, bright 8; the background the same four bits higher), so an attribute
// keeps its colours; the console has no blinking, so the PC's blink bit (which the console
// would take for a bright background) is dropped. Code 0 is a blank; the glyphs of codes
// 1-31 and 127 are the PC's, all of them within the console's 16-bit characters.
consolecell consolecellof(cell c);

// The cursor's height in percent of a cell as the console sets it: the PC's underline and
// its half-height block.
int cursorpercent(cursorshape s);
