// Running a step under its failure site: a failure goes to the failure handler, which ends
// the program, restarts the run, or has the step's operation done again.
#pragma once

#include <new>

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

// Code 14: no room was left for a new text.
constexpr int outofstringspace = 14;

// Runs work; after a failure that the handler answers with a retry, runs it again. Running
// out of memory for a text is the failure of code 14, at the step where it happened.
template <class F>
void attempt(session& s, int site, F&& work) {
    for (;;) {
        try {
            work();
            return;
        } catch (const failure& f) {
            handlefailure(s, f.code, site);
        } catch (const std::bad_alloc&) {
            handlefailure(s, outofstringspace, site);
        }
    }
}
