// The progress line of the interactive copy: "numbering paragraph" or "unnumbering
// paragraph" and the number (up to 32768) with a blank after it at row 10, column 29.
//
// What leaves show: failure and stoprequest as the console's writes throw them. Nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // The line as it was left, while nothing else has changed the screen since (the
    // console's changes stood at leftat): the label written from labelfrom, labellength
    // long, and the number last, whose digits stand in the cells from digitcells on,
    // digits of them, in the row before nextrow (last noline: no line left, as no number
    // follows it). The next number as long as that one is counted up in those cells.
    static constexpr int noline = std::numeric_limits<int>::min();
    const char* labelfrom = nullptr;
    std::size_t labellength = 0;
    int last = noline;
    cell* digitcells = nullptr;
    int digits = 0;
    int nextrow = 0;
    std::uint32_t leftat = 0;
};
