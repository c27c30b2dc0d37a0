/*
 * Builds the devices, runs one session on them, and restores the screen before reporting the
 * status, even after an exception.
 */
#include "web/webmain.h"

#include <cstdio>
#include <exception>

#include "platform/web/pagedrives.h"
#include "platform/web/webpc.h"
#include "program/sequence.h"

int runinpage(const description& info) {
    webdisplay screen;
    webkeyboard keys;
    webclock clock;
    webspeaker sound(clock);
    pagedrives disks;
    // Stays 2 when an exception comes before runprogram returns.
    int status = 2;
    try {
        session s(info, {screen, keys, clock, sound, disks});
        status = runprogram(s);
        screen.restore(s.endedbybreak);
    } catch (const std::exception& e) {
        // The session is already destroyed here, so its endedbybreak cannot be read.
        screen.restore(false);
        std::fprintf(stderr, "%s: stopped by an unexpected error: %s\n", info.name, e.what());
    } catch (...) {
        screen.restore(false);
        std::fprintf(stderr, "%s: stopped by an unexpected error\n", info.name);
    }
    tellpageended(status);
    return status;
}
