/*
 * Runs one of the programs inside the page and hands its exit status to tellpageended. The
 * argument count picks the path: arguments go through the command line parser to runbatch on a
 * posixhost, none builds a session over the page's devices for runprogram. A std::exception on
 * either path becomes an error line and status 2.
 */
#include "web/webmain.h"

#include <cstdio>
#include <exception>

#include "platform/web/pagedrives.h"
#include "platform/web/webpc.h"
#include "platform/posix/posixhost.h"
#include "platform/posix/shownname.h"
#include "program/commandline.h"
#include "program/sequence.h"

namespace {

// The copies from the shell, their report on standard output and their error lines on
// standard error, as the page's print and printErr take them.
int runcommand(const description& info, int argc, char** argv) {
    commandline c = parsecommandline(info, argc, argv, localeprintable);
    // Whatever parses as something other than a batch ends here with status 2, even when it is no
    // usage error.
    if (c.what != commandline::action::batch) {
        std::fprintf(stderr, "%s: %s\n", info.name,
                     c.what == commandline::action::usageerror ? c.error.c_str()
                                                               : "the page makes copies only");
        return 2;
    }
    posixhost host;
    return runbatch(info, batchcallof(c), host);
}

}  // namespace

int runinpage(const description& info, int argc, char** argv) {
    if (argc > 1) {
        // Stays 2 if runcommand throws before giving a status.
        int status = 2;
        try {
            status = runcommand(info, argc, argv);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: stopped by an unexpected error: %s\n", info.name, e.what());
        }
        // Flushed first, so that buffered lines are out before the page hears of the end.
        std::fflush(stdout);
        std::fflush(stderr);
        tellpageended(status);
        return status;
    }
    // Declared outside the try: the handlers still need screen, and the devices outlive the
    // session that uses them.
    webdisplay screen;
    webkeyboard keys;
    webclock clock;
    webspeaker sound(clock);
    pagedrives disks;
    int status = 2;
    try {
        session s(info, {screen, keys, clock, sound, disks});
        status = runprogram(s);
        screen.restore(s.endedbybreak);
    } catch (const std::exception& e) {
        screen.restore(false);
        std::fprintf(stderr, "%s: stopped by an unexpected error: %s\n", info.name, e.what());
    } catch (...) {
        screen.restore(false);
        std::fprintf(stderr, "%s: stopped by an unexpected error\n", info.name);
    }
    tellpageended(status);
    return status;
}
