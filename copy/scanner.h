// The line scanner: the document read in 255-byte records into liner, cut at its line ends,
// each line end handed to the program's paragraph rule (those after which the rules only
// move the line on, it moves itself), and what the rule passes on written out of
// writestring as 255-byte records.
#pragma once

#include "base/text.h"
#include "copy/scanstore.h"

struct session;

// The scanning state of one run, shared by the scanner and the paragraph rule.
struct scanstate {
    scanstore store;                   // writestring, then liner
    linertext liner{store};            // read and not yet scanned; the rule takes lines off its front
    writestringtext writestring{store};  // scanned, waiting to be written
    int check = 0;           // position in liner of the line end handed to the rule
    bool atend = false;      // a record holding character 26 or 0 has been read
    bool needmore = false;   // the rule wants more text after check
};

// A line ends at character 10 (WORDSTAR writes 13 and 10) or at character 138, the soft
// line end inside a paragraph; the text ends at character 26 or, past the file, at 0.
constexpr unsigned linefeed = 10;
constexpr unsigned softlinefeed = 138;
constexpr int recordlength = 255;
constexpr int fillrecords = 6;  // records read in one fill
constexpr int lookaheadlength = 18;  // characters a rule wants after a line end

using paragraphrule = void (*)(session& s);

// Copies document (record file 1) to copy (record file 2) through the rule; returns when
// the last record is written.
void scandocument(session& s, paragraphrule rule);
// Writes every whole record at the front of writestring.
void flushrecords(session& s);
// Writes the rest of writestring, filled up with blanks, as the last record.
void writelastrecord(session& s);
