#include "program/commandline.h"

commandline parsecommandline(const programinfo& info, int argc, char** argv) {
    (void)info;
    (void)argv;
    commandline c;
    if (argc > 1) {
        c.what = commandline::action::usageerror;
        c.error = "takes no arguments";
    }
    return c;
}
