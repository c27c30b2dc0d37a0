// The order of steps of both programs, from the start-up to the completion screen, and the
// top level that turns every way the program ends into an exit status.
#pragma once

#include "run/session.h"

// parno's starting number question: the number below 1 becomes 1.
void askstartnumber(session& s);
// "press "Y" if you want ..." and, on Y, the output defaults dialog.
void offerdefaults(session& s);
// The document tested, then opened as file 1, the copy as file 2; a copy that would be
// the document itself is refused.
void openfiles(session& s);

// Runs the whole program on the session's platform; returns the exit status.
int runprogram(session& s);
