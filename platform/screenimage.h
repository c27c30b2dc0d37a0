// The picture of the PC text screen that the console model hands to a display:
// 25 rows of 80 cells, each a code page 437 character and a colour attribute.
#pragma once

#include <cstdint>

constexpr int screenrows = 25;
constexpr int screencolumns = 80;

struct cell {
    std::uint8_t ch = 32;
    std::uint8_t attr = 7;
};

enum class cursorshape : std::uint8_t { underline, halfblock };

struct screenimage {
    cell cells[screenrows][screencolumns];  // [row - 1][column - 1]
    int row = 1;                            // cursor, 1-based
    int column = 1;
    bool cursorshown = false;
    cursorshape shape = cursorshape::underline;
};
