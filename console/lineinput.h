// The prompted line input: a prompt and "? ", one edited line of up to 255 characters,
// taken apart by fixed rules; a bad answer is asked for again by the input itself.
//
// What leaves inputtext and inputinteger: breakend, failure and stoprequest as the
// console's writes and key reads throw them (console/console.h). Nothing else.
#pragma once

#include "console/console.h"
#include "base/text.h"

text inputtext(console& c, const text& prompt);
int16 inputinteger(console& c, const text& prompt);
