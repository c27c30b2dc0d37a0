// The main of both programs: the command line read, then the program run interactively on
// the real terminal with the working directory as drives A to D and the folders that
// --drive gives to any letter, or the documents of the command line copied from the shell.
//
// What leaves programmain: nothing but std::bad_alloc outside an interactive run, which the
// terminate handler of the main ends with one line and status 1. An exception that escapes
// an interactive run all the same gives the terminal back, one line and status 2.
#pragma once

#include "run/session.h"

int programmain(const description& info, int argc, char** argv);
