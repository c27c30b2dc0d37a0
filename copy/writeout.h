// The writing out of writestring as 255-byte records of the copy (recordfile::copy), each
// under its own failure site: what the scanner and the rule steps both do. Its calls throw
// as copy/copycontext.h says.
#pragma once

struct copycontext;

// Notes how the copy's records are written, before the first of them: gathered, or each
// on its own.
void startwriting(copycontext& c);
// Writes every whole record at the front of writestring; where the records are gathered, the
// whole of writestring.
void flushrecords(copycontext& c);
// Writes the rest of writestring, filled up with blanks, as the last record.
void writelastrecord(copycontext& c);
