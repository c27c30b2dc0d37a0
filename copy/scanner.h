// The line scanner: the document read in 255-byte records into liner, cut at its line ends,
// each line end handed to the program's paragraph rule (those after which the rules only
// move the line on, it moves itself), and what the rule passes on written out of
// writestring as 255-byte records. Its calls throw as copy/copycontext.h says.
#pragma once

#include "copy/copycontext.h"

// Copies the document (recordfile::document) to the copy (recordfile::copy) through the
// rule; returns when the last record is written.
void scandocument(copycontext& c, paragraphrule rule);
