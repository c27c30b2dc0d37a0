// What the road from the document to the copy works with, and nothing more: the record
// files, the copy's writer, the scanning state, the rule's counters, the copy's failure sites, the failure
// route and an optional progress line. The interactive run and the copies from the shell
// each fill one.
//
// What leaves the calls of the copy road (the scanner, the rule steps, the writing out,
// both paragraph rules): whatever the context's failure route throws, and stoprequest from
// its progress line (the console's writes). A failure, or running out of memory, inside a
// step goes to the route, never past it.
#pragma once

#include <array>
#include <string_view>

#include "base/failures.h"
#include "base/failuresites.h"
#include "base/text.h"
#include "copy/scanstate.h"
#include "records/recordfiles.h"

// The line that tells how far the copy has come: "numbering paragraph" or "unnumbering
// paragraph" and a number. May throw failure and stoprequest, as the console does.
class progressline {
public:
    virtual void show(std::string_view label, int number) = 0;

protected:
    ~progressline() = default;
};

constexpr int sixlistsize = 1000;

// The counters of the paragraph rules.
struct copycounts {
    int16 parnum = 1;    // parno: the number the next paragraph receives
    int16 parcount = 1;  // stripno: one more than the paragraphs recognised so far
    int16 unnumbered = 0;  // stripno: the paragraphs recognised, counted up to 32767
    // parno: the text a paragraph number goes in as, a blank, the digits, a period and two
    // blanks, counted on from the number before.
    numbercounter numbers{".  "};
    std::array<int16, sixlistsize + 1> sixlist{};  // [1..1000], 0 meaning no entry
    int16 sixnext = 1;
};

class copywriter;

struct copycontext {
    recordfiles& files;  // the document read
    copywriter& out;     // the copy written
    scanstate& scan;
    copycounts& counts;
    const sitetable& sites;
    failureroute& route;
    progressline* progress = nullptr;  // none: nobody sees the copy being made
};

// The rule that the scanner hands each line end to that it does not move on itself.
using paragraphrule = void (*)(copycontext& c);
