#include "platform/terminal/machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

bool terminalmachine::start(const char* programname) {
    if (isatty(0) == 0 || isatty(1) == 0) {
        std::fprintf(stderr, "%s: needs a terminal (standard input and output must be a terminal)\n",
                     programname);
        return false;
    }
    catchstopsignals();
    if (!screen.start()) {
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "%s: cannot use the terminal of type \"%s\"\n", programname,
                     type != nullptr ? type : "");
        return false;
    }
    keys.start();
    return true;
}

void reportunexpected(const char* programname, const char* what) {
    std::fprintf(stderr, "%s: stopped by an unexpected error: %s\n", programname, what);
}
