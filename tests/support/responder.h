// Runs whose path is not known beforehand: what a screen is, told by its fixed texts, and a
// responder that answers whatever the program shows.
#pragma once

#include <string>
#include <vector>

#include "tests/support/simpc.h"

// What a screen is, told by its fixed texts.
enum class screenkind {
    title, help, filename, drive, confirmation, startnumber, offer, defaultsdrive,
    defaultsextension, notfound, diskfull, toomanyfiles, writeprotected, notready, mediaerror,
    samefile, copyinuse, generic, completion, unknown
};
const char* screenkindname(screenkind k);
screenkind kindof(const screenimage& image);
bool iserrorscreen(screenkind k);

// Answers whatever the program shows, for runs whose path is not known beforehand: the title
// with a key, the name, the drive, the starting number, "n" to the defaults offer, an error
// screen with a key ("E" once more than maxerrors have been seen), the completion with a key.
struct responder {
    std::string name;           // typed at the file name question
    std::string drive = "A";    // typed at the drive question
    std::string start = "1";    // parno's starting number
    int maxwaits = 200;         // a run that waits more often than this fails
    int maxerrors = 3;

    std::vector<screenkind> seen;  // the kind of screen at every wait
    std::vector<screenimage> errors;  // the screen at every error screen's wait
    bool completed = false;     // the completion screen was answered
    int waits = 0;
};

// Makes the responder answer every wait of the program's run.
void respond(simpc& m, responder& r);
