// The programs run from the shell: each document of the call copied through the program's
// rule exactly as the interactive run would copy it, with no screen, one report line for
// each copy and one line on standard error for each failure, all through the host's side
// of a copy (platform/copyhost).
//
// What leaves runbatch: nothing but std::bad_alloc outside a document's copy; inside one, a
// failure (copyfailed from its route, failure, running out of memory) ends that document
// with its error line.
#pragma once

#include <span>
#include <string>

#include "base/text.h"
#include "platform/copyhost.h"
#include "run/session.h"

// What the command line asks of a call from the shell.
struct batchcall {
    // "-" is standard input. The names as the command line holds them, there for the whole
    // run: a call over ten thousand documents keeps no second copy of them.
    std::span<char* const> documents;
    std::string output;     // the copy of the one document; empty: named from it
    std::string extension;  // of each copy's name, upper case
    int16 start = 1;        // parno: the first paragraph's number
    bool noclobber = false; // an existing copy is kept, the document skipped
    bool quiet = false;     // no report lines
};

// Copies every document of the call in turn; returns 0 when every copy was written or
// skipped, 1 when any failed or the report could not be written, 2 when a standard stream
// is a file of the call. Every signal that ends the program removes the copy in hand first.
int runbatch(const description& info, const batchcall& call, copyhost& host);
