// parno's starting number question: the number the first paragraph of the copy receives.
#pragma once

#include "screens/dialog.h"

// Sets parnum; a number below 1 becomes 1. Begins and ends by clearing the screen.
void askstartnumber(dialog& d);
