// The line scanner: the document read in 255-byte records into liner, cut at its line ends,
// each line end handed to the program's paragraph rule, and what the rule passes on written
// out of writestring as 255-byte records.
#pragma once

#include <cstdint>
#include <string>

#include "common/text.h"

struct session;

// The scanning state of one run, shared by the scanner and the paragraph rule.
struct scanstate {
    text liner;         // read and not yet scanned (see scanner.cpp for how its front moves)
    text writestring;   // scanned, waiting to be written
    int check = 0;      // position in liner of the line end handed to the rule
    bool atend = false;
    bool needmore = false;
};

using paragraphrule = void (*)(session& s);

void scandocument(session& s, paragraphrule rule);
void flushrecords(session& s);
void writelastrecord(session& s);
