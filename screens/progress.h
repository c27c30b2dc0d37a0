// The progress line of the interactive copy: "numbering paragraph" or "unnumbering
// paragraph" and the number (up to 32768) with a blank after it at row 10, column 29.
//
// What leaves show: failure and stoprequest as the console's writes throw them. Nothing else.
#pragma once

#include <cstddef>
#include <limits>

#include "console/console.h"
#include "base/text.h"
#include "copy/copycontext.h"

class consoleprogress final : public progressline {
public:
    explicit consoleprogress(console& c) : con(c) {}
    void show(std::string_view label, int number) override;

private:
    [[gnu::noinline]] void writewhole(std::string_view label, int number);

    console& con;
    // The line as it was left: the label written from labelfrom, labellength long, and the
    // number last, shown in its digits' cells, in the row before nextrow (last noline: no
    // line left, as no number follows it). The next number as long as that one is counted
    // up in those cells while nothing else has changed the screen.
    static constexpr int noline = std::numeric_limits<int>::min();
    const char* labelfrom = nullptr;
    std::size_t labellength = 0;
    int last = noline;
    shownnumber shown;
    int nextrow = 0;
};
