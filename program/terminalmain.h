// The main program of both tools on a real terminal: the working directory as drives A to D,
// the terminal as the console, and the program's own description.
#pragma once

#include "program/sequence.h"
#include "platform/posix/drives.h"
#include "platform/terminal/machine.h"

inline int runonrealterminal(const programinfo& info) {
    return runonterminal(info.name, [&info](terminalmachine& m) {
        posixdrives disks(".");
        session s(info, {m.screen, m.keys, m.clock, m.sound, disks});
        int status = runprogram(s);
        m.keeppicture = s.endedbybreak;
        return status;
    });
}
