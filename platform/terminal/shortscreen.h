// The 25-row screen on a terminal of 24 rows: which row a picture can do without, so that
// no text is lost. Pure, and tested without a terminal.
#pragma once

#include "platform/screenimage.h"

// Whether row (1 to 25) of the image shows nothing: blanks on a black background, and not
// the row of a cursor that is shown.
bool blankrow(const screenimage& image, int row);

// The row a terminal of 24 rows leaves out of the image: the top row while it is blank,
// else the bottom row while it is blank, else the lowest blank row between them (the rows
// below it move up by one); 0 when every row shows something.
int rowleftout(const screenimage& image);
