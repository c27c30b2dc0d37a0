// The completion screen that ends every successful run: the tune, the output name, the
// list of six-blank lines, and a key that ends the program.
//
// What leaves showcompletion: as screens/dialog.h says, and whatever end throws (programend
// from endprogram). What leaves sixreport: failure and stoprequest as the console's writes
// throw them.
#pragma once

#include <functional>

#include "screens/dialog.h"

// Plays the tune, shows the screen, waits for a key and ends the program: end, called under
// the final key's site, does not return.
void showcompletion(dialog& d, const std::function<void()>& end);
// The six-space list from row 19 on: each entry with a comma, the last comma replaced.
void sixreport(console& c, const copycounts& counts);
