// The failure vocabulary of both programs: the failure an operation throws, the route a step
// hands it to, attempt, and the exceptions that end or restart a run or a copy.
//
// Who throws what, and who catches it (every header of a road names what leaves its calls):
//
//   thrown          by                                    caught by
//   failure{code}   text, console and record operations   attempt, at the step's site; the rule's
//                                                         removal (code 5, repaired); the
//                                                         handler, of its own screens; the
//                                                         closes that end a run whatever they
//                                                         report; runprogram's last resort; the
//                                                         batch copy of a document
//   std::bad_alloc  any operation that makes a text       the same, as err::outofstringspace
//                                                         (the batch copy: err::outofmemory)
//   stoprequest     the console, asked to stop from       runprogram (program/sequence)
//                   outside: key reads and pictures
//   breakend        the line input after Ctrl-C or        runprogram
//                   Ctrl-Break and "*Break"
//   restartrun      the failure handler (run/handler)     the sequence, before the file name
//                                                         question; runprogram's last resort
//   programend      endprogram (run/session)              runprogram, its last resort and its
//                                                         quiet ends
//   copyfailed      the batch route                       the batch copy of a document
//
// A route either returns (do the failed operation again) or throws restartrun, programend
// or copyfailed; nothing of the copy road or the screens catches those three.
#pragma once

#include <new>

#include "base/failurecodes.h"

// A failure of a text, console or record operation: one code of base/failurecodes.h. Every
// road below the program's steps throws it; the failure route catches it.
struct failure {
    int code;
};

// Where a failure at a step's site goes. Returns only when the failed operation is to be
// done again; any other answer leaves by an exception of the route's own (the interactive
// run ends the program or restarts the run, a copy from the shell gives up the document).
class failureroute {
public:
    virtual void fail(int code, int site) = 0;

protected:
    ~failureroute() = default;
};

// Runs work; after a failure that the route answers with a retry, runs it again. Running
// out of memory for a text is the failure err::outofstringspace, at the step where it happened.
template <class F>
void attempt(failureroute& route, int site, F&& work) {
    for (;;) {
        try {
            work();
            return;
        } catch (const failure& f) {
            route.fail(f.code, site);
        } catch (const std::bad_alloc&) {
            route.fail(err::outofstringspace, site);
        }
    }
}

// The program has been asked to end from outside (a signal, a lost terminal); its top level
// ends it through endprogram.
struct stoprequest {};

// Ctrl-C or Ctrl-Break during a line input, after its line end and "*Break": the program
// ends as by endprogram, with the last screen left visible.
struct breakend {};

// The failure handler abandons the run: a fresh one starts at the file name question.
struct restartrun {};

// Thrown by endprogram: the program is over and unwinds to main.
struct programend {};

// A failure of a copy from the shell gives up the document: nobody is there to answer.
struct copyfailed {
    int code;
    int site;
};
