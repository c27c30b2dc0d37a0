// The failure handler: what a failure at a step's site leads to, and the screens it shows on
// the way (in screens/failurescreens).
#pragma once

#include "console/console.h"
#include "run/session.h"
#include "screens/failurescreens.h"

// Decides what a failure leads to. Returns only for a retry (do the failed operation again);
// ends the program by throwing programend and restarts the run by throwing restartrun.
void handlefailure(session& s, int code, int site);

// A copy refused before anything is written, on its screen (samefile for a copy that would
// be the document itself, copyinuse for one that another run holds): "E" ends the program,
// another key restarts the run. Does not return.
[[noreturn]] void refusecopy(session& s, const problemscreen& screen);
