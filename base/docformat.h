// The WORDSTAR document as the programs read and write it, and the records and blocks it is
// read and written in.
#pragma once

#include <cstdint>

namespace doc {

// WORDSTAR ends a line with 13 and 10. It keeps bit 7 of a character free for its own
// marks: set, it tells WORDSTAR's reformatting that the character is its own and not the
// writer's, as for the line ends it wraps a paragraph at (138 is a line feed with bit 7
// set) or a period it may rewrite (174). Only 10 and 138 end a line; 141, a carriage
// return with bit 7 set, is an ordinary character here.
constexpr unsigned char carriagereturn = 13;
constexpr unsigned char linefeed = 10;
constexpr unsigned char highbit = 0x80;
constexpr unsigned char softlinefeed = linefeed | highbit;
constexpr unsigned char period = '.';
constexpr unsigned char softperiod = period | highbit;
constexpr unsigned char blank = ' ';

// A paragraph begins after a line end with this many blanks and a character that is not a
// blank or a line end; parno's number stands after them.
constexpr int indent = 5;

// The text ends at the end-of-file mark 26, with which the last block is filled up; past
// the end of the file a read gives code 0, which ends the text as well.
constexpr unsigned char endoffile = 26;
constexpr unsigned char pastend = 0;

// The copy is written in records of 255 bytes over the disk's 128-byte blocks; the last
// record is filled up with blanks.
constexpr int recordlength = 255;
constexpr int blocksize = 128;

}  // namespace doc
