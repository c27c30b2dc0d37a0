#include "program/terminalmain.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/posix/drives.h"
#include "platform/terminal/crashrestore.h"
#include "platform/terminal/machine.h"
#include "platform/posix/posixhost.h"
#include "platform/posix/shownname.h"
#include "program/commandline.h"
#include "program/sequence.h"

namespace {

// Reached when not even the failure that memory has run out can be thrown (with almost no
// memory at all the exception itself cannot be made), or a failure escapes where none may:
// one line and status 1, with the terminal given back. Nothing here allocates.
[[noreturn]] void endonterminate() {
    givebackterminal();
    const char* why =
        std::current_exception() ? ": stopped by an unexpected error\n" : ": out of memory\n";
    const char* name = program_invocation_short_name;
    ssize_t ignored = ::write(2, name, std::strlen(name));
    ignored = ::write(2, why, std::strlen(why));
    (void)ignored;
    _exit(1);
}

// Before any other static object is made, since making one may be what finds no memory.
[[gnu::constructor(101)]] void armterminate() { std::set_terminate(endonterminate); }

int runinteractive(const description& info, posixdrives& disks) {
    if (isatty(0) == 0 || isatty(1) == 0) {
        std::fprintf(stderr, "%s: needs a terminal, or a DOCUMENT argument to work without one "
                     "(see '%s --help')\n", info.name, info.name);
        return 1;
    }
    return runonterminal(info.name, [&info, &disks](terminalmachine& m) {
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

// Gives each drive of the command line its folder; the one line that says why one cannot
// be used, or an empty text.
std::string givefolders(const commandline& c, posixdrives& disks) {
    for (const drivefolder& d : c.drives) {
        std::string option = std::string("--drive ") + d.letter + "=" + d.folder + ": ";
        if (std::string why = posixdrives::folderfault(d.folder); !why.empty()) return option + why;
        if (disks.givefolder(d.letter, d.folder) != 0)
            return option + "the folder cannot be opened";
    }
    return {};
}

// Standard output for --help and --version: a failure to write it is a failure.
int writeout(const std::string& t) {
    if (std::fputs(t.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return 1;
    return 0;
}

}  // namespace

int programmain(const description& info, int argc, char** argv) {
    commandline c = parsecommandline(info, argc, argv, localeprintable);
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
    {
        posixhost host;
        return runbatch(info, batchcallof(c), host);
    }
    case commandline::action::interactive:
        break;
    }
    posixdrives disks(".");
    if (std::string why = givefolders(c, disks); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", info.name, why.c_str());
        return 2;
    }
    return runinteractive(info, disks);
}
