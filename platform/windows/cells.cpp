/*
 * Turns PC cells and cursor shapes into console values without keeping state; attribute 0x9F
 * leaves as 0x1F.
 */
#include "platform/windows/cells.h"

#include "platform/cp437.h"

consolecell consolecellof(cell c) {
    consolecell out;
    out.glyph = static_cast<char16_t>(cp437unicode(c.ch));
    out.attributes = static_cast<std::uint16_t>(c.attr & 0x7F);
    return out;
}

int cursorpercent(cursorshape s) { return s == cursorshape::halfblock ? 50 : 15; }
