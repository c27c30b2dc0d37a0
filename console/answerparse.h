// Taking apart an answer typed at the prompted line input: a text or a whole number, or
// the news that the answer breaks the rules and must be asked for again. Pure: nothing
// leaves its calls but std::bad_alloc.
#pragma once

#include <cstdint>

#include "base/text.h"

enum class answerresult : std::uint8_t {
    value,     // well formed
    redo,      // "?Redo from start"
    overflow,  // a number outside -32768..32767: "Overflow", then "?Redo from start"
};

struct textanswer {
    answerresult result;
    text value;  // empty unless result is value
};

struct numberanswer {
    answerresult result;
    int16 value;  // 0 unless result is value
};

// Leading blanks, codes 9 and 10 skipped; a value in double quotes, or up to the first
// comma with trailing blanks removed; nothing but blanks, 9 and 10 may follow.
textanswer parsetextanswer(const text& answer);

// A decimal number (sign, fraction, E or D exponent, type mark %, ! or #) or &H hex, &O or
// & octal; blanks, 9 and 10 inside are skipped; rounded halves away from zero.
numberanswer parsenumberanswer(const text& answer);
