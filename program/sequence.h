// The order of steps of both programs, from the start-up to the completion screen, and the
// top level that turns every way the program ends into an exit status.
#pragma once

#include "run/session.h"

// The document tested, then opened as file 1, the copy as file 2; a copy that would be
// the document itself is refused.
void openfiles(session& s);

// Runs the whole program on the session's platform; returns the exit status.
int runprogram(session& s);
