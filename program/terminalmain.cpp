#include "program/terminalmain.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/posix/drives.h"
#include "program/batch.h"
#include "platform/terminal/machine.h"
#include "program/commandline.h"
#include "program/sequence.h"

namespace {

int runinteractive(const programinfo& info) {
    if (isatty(0) == 0 || isatty(1) == 0) {
        std::fprintf(stderr, "%s: needs a terminal, or a DOCUMENT argument to work without one "
                     "(see '%s --help')\n", info.name, info.name);
        return 1;
    }
    return runonterminal(info.name, [&info](terminalmachine& m) {
        posixdrives disks(".");
        session s(info, {m.screen, m.keys, m.clock, m.sound, disks});
        int status = runprogram(s);
        m.keeppicture = s.endedbybreak;
        return status;
    });
}

// Standard output for --help and --version: a failure to write it is a failure.
int writeout(const std::string& t) {
    if (std::fputs(t.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return 1;
    return 0;
}

}  // namespace

int programmain(const programinfo& info, int argc, char** argv) {
    commandline c = parsecommandline(info, argc, argv);
    switch (c.what) {
    case commandline::action::usageerror:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", info.name,
                     c.error.c_str(), info.name);
        return 2;
    case commandline::action::help:
        return writeout(helptext(info));
    case commandline::action::version:
        return writeout(versiontext(info));
    case commandline::action::batch:
        return runbatch(info, c);
    case commandline::action::interactive:
        break;
    }
    return runinteractive(info);
}
