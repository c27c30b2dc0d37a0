// The main of both programs: the command line read, then the program run interactively on
// the real terminal with the working directory as drives A to D and the folders that
// --drive gives to any letter, or the documents of the command line copied from the shell.
#pragma once

#include "run/session.h"

int programmain(const description& info, int argc, char** argv);
