#include "platform/terminal/machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Curses does not check every allocation of its own while it reads the terminal's
// description: it crashes where memory runs out. So it starts only with room to spare,
// well more than it takes.
bool roomforcurses() {
    void* spare = std::malloc(1 << 20);
    std::free(spare);
    return spare != nullptr;
}

}  // namespace

bool terminalmachine::start(const char* programname) {
    if (isatty(0) == 0 || isatty(1) == 0) {
        std::fprintf(stderr, "%s: needs a terminal (standard input and output must be a terminal)\n",
                     programname);
        return false;
    }
    catchstopsignals();
    if (!roomforcurses()) {
        std::fprintf(stderr, "%s: out of memory\n", programname);
        return false;
    }
    if (!screen.start()) {
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "%s: cannot use the terminal of type \"%s\"\n", programname,
                     type != nullptr ? type : "");
        return false;
    }
    keys.start();
    return true;
}

