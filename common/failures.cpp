#include "common/attempt.h"

// Placeholder until the failure handler lands: every failure ends the program.
failureoutcome handlefailure(session& s, int, int) { endprogram(s); }
