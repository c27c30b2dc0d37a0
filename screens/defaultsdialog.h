// The offer of the output defaults and the dialog: another drive and another extension for the output file,
// put in place of the first character and the last three characters of outfile.
//
// What leaves their calls: as screens/dialog.h says (breakend from the extension's input).
#pragma once

#include "screens/dialog.h"

// Changes outfile. Begins and ends by clearing the screen.
void askdefaults(dialog& d);

// "press "Y" if you want ..." and, on Y, the output defaults dialog.
void offerdefaults(dialog& d);
