#include "platform/terminal/shortscreen.h"

bool blankrow(const screenimage& image, int row) {
    if (image.cursorshown && image.row == row) return false;
    for (const cell& x : image.cells[row - 1]) {
        // Codes 0, 32 and 255 show no glyph; a background other than black shows the cell.
        bool noglyph = x.ch == 0 || x.ch == 32 || x.ch == 255;
        if (!noglyph || (x.attr & 0x70) != 0) return false;
    }
    return true;
}

int rowleftout(const screenimage& image) {
    if (blankrow(image, 1)) return 1;
    for (int row = screenrows; row > 1; --row)
        if (blankrow(image, row)) return row;
    return 0;
}
