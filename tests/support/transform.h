// The whole copy of a document through either paragraph rule, on the simulated machine:
// the document put on drive A, both record files opened, scandocument run, the copy read.
#pragma once

#include <string>
#include <vector>

#include "run/session.h"

// The descriptions of both programs, each with its rule and site numbers.
const description& numberingprogram();
const description& unnumberingprogram();

struct transformresult {
    std::string copy;     // the output records, without the tail of their last block
    std::string tail;     // what the file holds after the last record, to its block's end
    std::vector<int16> sixlist;  // the entries up to sixnext
    int16 sixnext = 1;
    int16 parnum = 0;
    int16 parcount = 0;
    std::string row10;           // the progress line as the screen shows it
};

// The copy file that a whole run of the program leaves for document: the records and the
// rest of their last block.
std::string freshcopy(const description& p, const std::string& document);

// Runs the program's rule over document; parno starts numbering at start.
transformresult transform(const description& p, const std::string& document, int16 start = 1);
// The same as a copy from the shell makes it: no progress line, the records gathered.
transformresult transformfromshell(const description& p, const std::string& document, int16 start = 1);
