// The programs run from the shell: each DOCUMENT of the command line copied through the
// program's rule exactly as the interactive run would copy it, with no screen, one report
// line for each copy and one line on standard error for each failure.
//
// What leaves runbatch: nothing but std::bad_alloc outside a document's copy; inside one, a
// failure (copyfailed from its route, failure, running out of memory) ends that document
// with its error line.
#pragma once

#include "program/commandline.h"
#include "run/session.h"

// Copies every document of c in turn; returns 0 when every copy was written or skipped, 1
// when any failed or the report could not be written. Every signal that ends the program
// removes the copy in hand first.
int runbatch(const description& info, const commandline& c);
