// The order of steps of both programs, from the start-up to the completion screen, and the
// top level that turns every way the program ends into an exit status.
//
// What leaves openfiles: what the session's route throws (restartrun, programend), also for
// a copy it refuses; stoprequest; failure from the checks of the two files it has just
// opened (badfilenumber, badfilemode). What leaves runprogram: nothing; each exception of
// base/failures.h that ends a run ends in its exit status.
#pragma once

#include "run/session.h"

// The document tested, then opened as file 1, the copy as file 2; a copy that would be
// the document itself is refused.
void openfiles(session& s);

// Runs the whole program on the session's platform; returns the exit status.
int runprogram(session& s);
