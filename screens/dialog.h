// What the dialogs and screens of a run work with: the console, the failure route, the
// program's sites and texts, the names the dialogs settle and the counters the completion
// screen reports. The session fills one for the whole program.
#pragma once

#include "base/failuresites.h"
#include "base/text.h"
#include "console/console.h"
#include "copy/copycontext.h"
#include "screens/screentexts.h"

// The document, its drive and its copy, as the dialogs settle them.
struct runnames {
    text infile;
    text drive;
    text outfile;
};

struct dialog {
    console& con;
    failureroute& route;
    const sitetable& sites;
    const screentexts& texts;
    runnames& names;
    copycounts& counts;
};
