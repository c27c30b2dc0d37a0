// The main of both programs in a web page: without arguments the program runs on the
// page's PC and drives; with arguments, as the batch panel gives them, it makes the copies
// from the shell on the page's in-memory file system. Either way the page is told its exit
// status when it ends.
#pragma once

#include "run/session.h"

int runinpage(const description& info, int argc, char** argv);
