// The one way a program runs on a real machine of any side: the machine taken over, the
// program's body run, and the machine given back however the body ends.
#pragma once

#include <cstdio>
#include <exception>

// Tells on standard error that the program stopped on an error it did not expect.
inline void reportunexpected(const char* programname, const char* what) {
    std::fprintf(stderr, "%s: stopped by an unexpected error: %s\n", programname, what);
}

// Runs body(machine) and returns its exit status; when the machine cannot be taken over
// (start says why on standard error) returns 1 at once. The machine is given back however
// body ends: by returning (with the picture kept when it set keeppicture) or by an
// exception, which is told on standard error (status 2).
template <class machinetype, class programbody>
int runmachine(machinetype& machine, const char* programname, programbody& body) {
    if (!machine.start(programname)) return 1;
    try {
        int status = body(machine);
        machine.restore(machine.keeppicture);
        return status;
    } catch (const std::exception& e) {
        machine.restore(false);
        reportunexpected(programname, e.what());
    } catch (...) {
        machine.restore(false);
        reportunexpected(programname, "an unknown exception");
    }
    return 2;
}
