// The screens the failure handler shows: each writes its texts and waits for the key that
// answers it; what follows (the end, a fresh run, the operation again) is the handler's.
//
// What leaves their calls: failure and stoprequest as the console's writes and key reads
// throw them (the handler ends the program on a failure of its own screens). Nothing else.
#pragma once

#include "base/text.h"
#include "console/console.h"
#include "copy/scanstate.h"

// A screen that tells why the copy cannot be made: a heading on row 8 (after the document's
// name in quotes, when the screen names it), "possible problems are:" and two causes on
// rows 15 and 17, and the question that ends the program on "E".
struct problemscreen {
    int headingcolumn;
    const char* heading;
    text causes[2];
};

// The document is not there: "FILE NOT FOUND", or " NOT FOUND" after the document's name.
extern const problemscreen notfound, notfoundnamed;
// The copy would be the document itself.
extern const problemscreen samefile;
// Another run holds the copy.
extern const problemscreen copyinuse;

// Shows the screen with its beep; name, when given, is written in quotes before the
// heading, shortened in its middle where the two would not fit on row 8. True when the
// key is E.
bool showproblems(console& c, const problemscreen& s, const text* name = nullptr);

// A full disk or directory: the heading on row 8 and the disk to be changed; waits for a key.
void cannotcontinuescreen(console& c, int headingcolumn, const text& heading);

// The disk is write-protected. True when the key is E.
bool writeprotectedscreen(console& c);

// The disk is not ready, on the rows each program gives it. True when the key is E.
bool notreadyscreen(console& c, const int (&rows)[7], bool lastlineend);

// The disk is faulty; waits for a key.
void mediaerrorscreen(console& c);

// The diagnostic dump of liner, check and writestring where the cursor stands; waits for
// a key.
void dumpscreen(console& c, const scanstate& scan);

// The failure code and its site; waits for a key.
void genericscreen(console& c, int code, int site);
