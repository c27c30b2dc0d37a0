// parno's starting number question: the number the first paragraph of the copy receives.
//
// What leaves its call: it runs no step of its own (the sequence runs it at the site
// startnumber), so failure, breakend and stoprequest as the console and line input throw them.
#pragma once

#include "screens/dialog.h"

// Sets parnum; a number below 1 becomes 1. Begins and ends by clearing the screen.
void askstartnumber(dialog& d);
