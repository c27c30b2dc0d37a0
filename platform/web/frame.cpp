#include "platform/web/frame.h"

#include <cstdio>

#include "platform/cp437.h"

namespace {

// The PC's colour numbers (blue 1, green 2, cyan 3, red 4 ...) as ANSI numbers them
// (red 1, green 2, yellow 3, blue 4 ...).
constexpr int ansicolour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The graphic rendition of an attribute byte: foreground in bits 0-3 (bit 3 the bright
// half), background in bits 4-6, blinking in bit 7. Normal (7) and reverse (112) are the
// terminal's own, so they look as on the terminal side whatever its colours.
std::string rendition(std::uint8_t attr) {
    std::string s = "\x1b[0";
    if (attr & 128) s += ";5";
    int look = attr & 0x7F;
    if (look == 0x70) {
        s += ";7";
    } else if (look != 7) {
        int foreground = look & 7;
        int background = (look >> 4) & 7;
        s += (look & 8) ? ";9" : ";3";
        s += static_cast<char>('0' + ansicolour[foreground]);
        s += ";4";
        s += static_cast<char>('0' + ansicolour[background]);
    }
    return s + "m";
}

void place(std::string& s, int row, int column) {
    char at[24];
    std::snprintf(at, sizeof at, "\x1b[%d;%dH", row, column);
    s += at;
}

// DECSCUSR's styles: the PC's cursor blinks; its half-height block has no match in the
// terminal, whose block is the nearest.
constexpr const char* blinkingblock = "\x1b[1 q";
constexpr const char* blinkingunderline = "\x1b[3 q";

}  // namespace

std::string framebetween(const screenimage& shown, const screenimage& wanted, bool whole) {
    std::string s;
    int attr = -1;        // the rendition last set in this frame, -1 for none yet
    int atrow = 0;        // where the terminal's cursor stands after the last cell, 0 unknown
    int atcolumn = 0;
    for (int r = 0; r < screenrows; ++r) {
        for (int c = 0; c < screencolumns; ++c) {
            const cell& want = wanted.cells[r][c];
            const cell& have = shown.cells[r][c];
            if (!whole && want.ch == have.ch && want.attr == have.attr) continue;
            if (atrow != r + 1 || atcolumn != c + 1) place(s, r + 1, c + 1);
            if (want.attr != attr) {
                s += rendition(want.attr);
                attr = want.attr;
            }
            appendutf8(s, cp437unicode(want.ch));
            atrow = r + 1;
            atcolumn = c + 2;
            // After the last column the terminal waits to wrap: the next cell is placed.
            if (atcolumn > screencolumns) atrow = 0;
        }
    }
    if (attr >= 0) s += "\x1b[0m";
    bool shapechanged = whole || wanted.shape != shown.shape;
    if (shapechanged) s += wanted.shape == cursorshape::halfblock ? blinkingblock : blinkingunderline;
    if (!s.empty() || whole || wanted.row != shown.row || wanted.column != shown.column)
        place(s, wanted.row, wanted.column);
    if (whole || wanted.cursorshown != shown.cursorshown) s += wanted.cursorshown ? "\x1b[?25h" : "\x1b[?25l";
    return s;
}
