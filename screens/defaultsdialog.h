// The output defaults dialog: another drive and another extension for the output file,
// put in place of the first character and the last three characters of outfile.
#pragma once

#include "run/session.h"

// Changes outfile. Begins and ends by clearing the screen.
void askdefaults(session& s);
