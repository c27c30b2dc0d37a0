/*
 * Cursor placement and double quotes for console text, where each piece goes out by its own
 * writetext call and only the last one carries the caller's lineend.
 */
#include "console/placedtext.h"

namespace {

const text quote = "\"";

}  // namespace

void writeat(console& c, int row, int column, const text& t, bool lineend) {
    placecursor(c, row, column);
    writetext(c, t, lineend);
}

void writequoted(console& c, const text& value, bool lineend) {
    writetext(c, quote, nolineend);
    writetext(c, value, nolineend);
    writetext(c, quote, lineend);
}

void writepieces(console& c, const text& t, bool lineend) {
    std::size_t from = 0;
    for (;;) {
        std::size_t at = t.find('"', from);
        if (at == text::npos) break;
        if (at > from) writetext(c, t.substr(from, at - from), nolineend);
        writetext(c, quote, nolineend);
        from = at + 1;
    }
    // Runs even with nothing left, so a text ending in a quote still gets its lineend.
    writetext(c, t.substr(from), lineend);
}
