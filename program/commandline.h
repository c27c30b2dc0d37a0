// The command line of both programs. Without arguments a program runs interactively on the
// terminal, exactly as it always has; the options are added beside that.
#pragma once

#include <string>
#include <vector>

#include "run/session.h"

// --drive L=FOLDER: drive letter L ('A' to 'Z') stands for the host folder FOLDER.
struct drivefolder {
    char letter = 0;
    std::string folder;
};

struct commandline {
    enum class action { interactive, usageerror };
    action what = action::interactive;
    std::string error;  // for a usage error: the one line that says what is wrong
    std::vector<drivefolder> drives;  // in the order given; a later one for a letter wins
};

// Reads argv (GNU style); never exits and prints nothing.
commandline parsecommandline(const programinfo& info, int argc, char** argv);
