// The completion screen that ends every successful run: the tune, the output name, the
// list of six-blank lines, and a key that ends the program.
#pragma once

#include "run/session.h"

// Plays the tune, shows the screen, waits for a key and ends the program (programend).
void showcompletion(session& s);
// The six-space list from row 19 on: each entry with a comma, the last comma replaced.
void sixreport(console& c, const runstate& run);
