// The input file dialog: the document's name, its drive when the name carries none (with
// a confirmation for a drive outside A to D), and the output name derived from it.
//
// What leaves its call: as screens/dialog.h says (breakend from the name's input).
#pragma once

#include "screens/dialog.h"

// Sets infile, drive and outfile. Begins by clearing the screen.
void askinputfile(dialog& d);
