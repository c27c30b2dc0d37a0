// The whole copy of a document through either paragraph rule, on the simulated machine:
// the document put on drive A, both record files opened, scandocument run, the copy read.
#pragma once

#include <string>
#include <vector>

#include "common/session.h"

// The scanner's and the rules' site numbers of each program, and its rule.
const programinfo& numberingprogram();
const programinfo& unnumberingprogram();

struct transformresult {
    std::string copy;
    std::vector<int16> sixlist;  // the entries up to sixnext
    int16 sixnext = 1;
    int16 parnum = 0;
    int16 parcount = 0;
    std::string row10;           // the progress line as the screen shows it
};

// Runs the program's rule over document; parno starts numbering at start.
transformresult transform(const programinfo& p, const std::string& document, int16 start = 1);
