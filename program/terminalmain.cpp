#include "program/terminalmain.h"

#include <cstdio>

#include "platform/posix/drives.h"
#include "platform/terminal/machine.h"
#include "program/commandline.h"
#include "program/sequence.h"

namespace {

int runinteractive(const programinfo& info) {
    return runonterminal(info.name, [&info](terminalmachine& m) {
        posixdrives disks(".");
        session s(info, {m.screen, m.keys, m.clock, m.sound, disks});
        int status = runprogram(s);
        m.keeppicture = s.endedbybreak;
        if (status == exitstatus::stopped) {
            // Ended by a signal: the status a shell gives a program the signal killed. A
            // terminal that went away without one is a plain failure.
            int sig = stoppedbysignal();
            status = sig != 0 ? 128 + sig : exitstatus::failed;
        }
        return status;
    });
}

}  // namespace

int programmain(const programinfo& info, int argc, char** argv) {
    commandline c = parsecommandline(info, argc, argv);
    switch (c.what) {
    case commandline::action::usageerror:
        std::fprintf(stderr, "%s: %s\n", info.name, c.error.c_str());
        return 2;
    case commandline::action::interactive:
        break;
    }
    return runinteractive(info);
}
