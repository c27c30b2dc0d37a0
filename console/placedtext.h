// Texts written at a place and texts with double quotes, the way every screen of the two
// programs writes them: each piece of a text meets the fit rule on its own.
#pragma once

#include "console/console.h"

// Places the cursor at row, column and writes t there.
void writeat(console& c, int row, int column, const text& t, bool lineend);

// Writes value between double quotes, as three pieces: the quote, value, the quote.
void writequoted(console& c, const text& value, bool lineend);

// Writes a fixed text that holds double quotes as the pieces around each quote.
void writepieces(console& c, const text& t, bool lineend);

// The block of a failure screen that lets the user leave: "press "E" to EXIT..." on its
// row from column 10, then "press any other key to continue" on a row of its own.
struct exitblock {
    int row;
    const char* tail;  // what follows "press "E"", as " to EXIT"
    bool taillineend;
    int otherrow;
    int othercolumn;
    bool otherlineend;
};

// Writes the block and waits for a key: true when the key is E or e.
bool askexit(console& c, const exitblock& b);
