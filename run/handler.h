// The failure handler: what a failure at a step's site leads to, and the screens it shows on
// the way (in run/failurescreens).
#pragma once

#include "run/session.h"

// Thrown by the handler to abandon the run and start again at the file name question.
struct restartrun {};

enum class failureoutcome { retry, repair };

// Thrown by the handler of an unattended session for every failure it does not repair.
struct copyfailed {
    int code;
    int site;
};

// Decides what a failure leads to. Returns only for a retry (do the failed operation again)
// or, at the removal site of the paragraph rule, a repair; ends the program by throwing
// programend and restarts the run by throwing restartrun. In an unattended session the
// repair is made as ever and every other failure throws copyfailed.
failureoutcome handlefailure(session& s, int code, int site);

// The screen for a copy that would be the document itself: "E" ends the program, another key
// restarts the run. Does not return.
[[noreturn]] void refusesamefile(session& s);

// The screen for a copy that another program holds, being written by another run: "E" ends
// the program, another key restarts the run. Does not return.
[[noreturn]] void refusecopyinuse(session& s);
