// The command line of both programs. Without arguments a program runs interactively on the
// terminal, exactly as it always has; the options are added beside that.
#pragma once

#include <string>
#include <vector>

#include "run/session.h"

struct commandline {
    enum class action { interactive, usageerror };
    action what = action::interactive;
    std::string error;  // for a usage error: the one line that says what is wrong
};

// Reads argv (GNU style); never exits and prints nothing.
commandline parsecommandline(const programinfo& info, int argc, char** argv);
