// Running a step under its failure site: a failure goes to the failure handler, which ends
// the program, restarts the run, or has the step's operation done again.
#pragma once

#include <new>

#include "base/failurecodes.h"
#include "run/handler.h"

// Runs work; after a failure that the handler answers with a retry, runs it again. Running
// out of memory for a text is the failure err::outofstringspace, at the step where it happened.
template <class F>
void attempt(session& s, int site, F&& work) {
    for (;;) {
        try {
            work();
            return;
        } catch (const failure& f) {
            handlefailure(s, f.code, site);
        } catch (const std::bad_alloc&) {
            handlefailure(s, err::outofstringspace, site);
        }
    }
}
