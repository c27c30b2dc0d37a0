// The command line of both programs. Without arguments a program runs interactively on the
// terminal, exactly as it always has; with DOCUMENT arguments it copies them from the shell.
//
// What leaves its calls: nothing but std::bad_alloc.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/copyname.h"
#include "batch/batch.h"
#include "platform/shownname.h"
#include "run/session.h"

// --drive L=FOLDER: drive letter L ('A' to 'Z') stands for the host folder FOLDER.
struct drivefolder {
    char letter = 0;
    std::string folder;
};

struct commandline {
    enum class action { interactive, batch, help, version, usageerror };
    action what = action::interactive;
    std::string error;  // for a usage error: the one line that says what is wrong
    std::vector<drivefolder> drives;  // in the order given; a later one for a letter wins

    // The copies from the shell.
    int16 start = 1;                 // parno: the first paragraph's number, 1 or more
    std::string extension = copyextension;   // of each copy's name, upper case
    std::string output;              // the copy of the one document; empty: named from it
    bool noclobber = false;          // an existing copy is kept, the document skipped
    bool quiet = false;              // no report lines
    // "-" is standard input. The names as the command line holds them, there for the whole
    // run: a call over ten thousand documents keeps no second copy of them.
    std::span<char* const> documents;
};

// Reads argv (GNU style); never exits and prints nothing. An option that is not printable
// ASCII is quoted in a usage error as the host shows names, with its printable characters.
commandline parsecommandline(const description& info, int argc, char** argv,
                             printablecharacter printable);

// What the command line asks of a call from the shell.
batchcall batchcallof(const commandline& c);

// The --help and --version texts, each ending in a line end.
std::string helptext(const description& info);
std::string versiontext(const description& info);
