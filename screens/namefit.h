// Names longer than the PC's 12 characters on a screen line of fixed room: shortened in
// their middle, so that a line never wraps, scrolls or runs into another text.
//
// What leaves its call: nothing but std::bad_alloc, as for any text that is made.
#pragma once

#include "base/text.h"

// The name as it is when it has room characters or fewer; otherwise its start, "..." and
// its end, room characters in all. The end keeps the name's extension (from the last
// period after the last backslash) whole where that leaves a third of the rest to the
// start. A room below 4 gives the name's first room characters.
text fitname(const text& name, int room);
