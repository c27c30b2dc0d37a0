// The main of both programs in a web page: the program runs on the page's PC and drives,
// and the page is told its exit status when it ends.
#pragma once

#include "run/session.h"

int runinpage(const description& info);
