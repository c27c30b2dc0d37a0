// A PC simulated for tests: display, keyboard, clock, speaker and drives of the simulated
// machine, the drives seen through a wrapper that can fail a chosen disk operation, and a
// session of a program over them.
#pragma once

#include "run/session.h"
#include "platform/sim/faultydrives.h"
#include "platform/sim/simdrives.h"
#include "platform/sim/simmachine.h"

struct simpc {
    explicit simpc(const programinfo& p)
        : s(p, platformset{display, keyboard, clock, speaker, faults}) {}
    simpc(const simpc&) = delete;
    simpc& operator=(const simpc&) = delete;

    simclock clock;
    simdisplay display;
    simkeyboard keyboard{clock};
    simspeaker speaker;
    simdrives disks;
    faultydrives faults{disks};
    session s;
};
