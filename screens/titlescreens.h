// The title screen that opens both programs, and the two help pages that "?" opens from
// it, drawn from the program's own texts.
//
// What leaves their calls: as screens/dialog.h says; no line input is asked for here, so
// never breakend.
#pragma once

#include "screens/dialog.h"

// Draws the title screen, waits for a key and shows the help pages on "?".
void showtitle(dialog& d);
// The two help pages, each followed by pressanykey.
void showhelp(dialog& d);
// "press any key to continue" on row 25; earlier keys discarded, a key awaited, the screen
// cleared. sites: the prompt, the discarding, the wait.
void pressanykey(dialog& d, const int (&sites)[3]);
