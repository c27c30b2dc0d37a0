// The screens the failure handler shows: each writes its texts and waits for the key that
// answers it; what follows (the end, a fresh run, the operation again) is the handler's.
#pragma once

#include "console/console.h"
#include "copy/scanstate.h"
#include "base/text.h"

// "... NOT FOUND" with its possible problems; parno names the document, stripno writes
// "FILE NOT FOUND". True when the key is E.
bool notfoundscreen(console& c, bool namesfile, const text& infile);

// The copy would be the document itself. True when the key is E.
bool samefilescreen(console& c);

// Another run holds the copy. True when the key is E.
bool copyinusescreen(console& c);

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
