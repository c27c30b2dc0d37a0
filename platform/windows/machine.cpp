#include "platform/windows/machine.h"

#include <cstdio>

bool windowsmachine::start(const char* programname) {
    if (!keys.start() || !screen.start()) {
        keys.restore();
        std::fprintf(stderr, "%s: needs a console (standard input and output must be the console)\n",
                     programname);
        return false;
    }
    armconsolerestore(screen);
    return true;
}

void windowsmachine::restore(bool withpicture) {
    screen.restore(withpicture);
    keys.restore();
    windowskeyboard::stopped();
}

