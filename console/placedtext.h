// Texts written at a place and texts with double quotes, the way every screen of the two
// programs writes them: each piece of a text meets the fit rule on its own. What leaves
// their calls: failure and stoprequest as placecursor and the console's writes throw them.
#pragma once

#include "console/console.h"

// Places the cursor at row, column and writes t there.
void writeat(console& c, int row, int column, const text& t, bool lineend);

// Writes value between double quotes, as three pieces: the quote, value, the quote.
void writequoted(console& c, const text& value, bool lineend);

// Writes a fixed text that holds double quotes as the pieces around each quote.
void writepieces(console& c, const text& t, bool lineend);
