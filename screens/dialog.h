// What the dialogs and screens of a run work with: the console, the failure route, the
// program's sites and texts, the names the dialogs settle and the counters the completion
// screen reports. The session fills one for the whole program.
//
// What leaves the calls of the dialogs and screens that take one (screens/completion,
// defaultsdialog, inputdialog, startnumber, titlescreens): what the route throws (the
// failure handler's restartrun and programend), and stoprequest and breakend, which attempt
// lets pass (base/failures.h). A failure, or running out of memory, at a step goes to the
// route; each header says what else leaves its calls.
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
