// The progress line of the interactive copy: "numbering paragraph" or "unnumbering
// paragraph" and the number (up to 32768) with a blank after it at row 10, column 29.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "base/text.h"
#include "copy/copycontext.h"

class consoleprogress final : public progressline {
public:
    explicit consoleprogress(console& c) : con(c) {}
    // Throws failure as the console's writes do.
    void show(std::string_view label, int number) override;

private:
    console& con;
    // The number mostly follows the one shown before: counted up rather than made anew.
    numbercounter shown{" "};
    // The line as it was left, while nothing else has changed the screen since: the label
    // written from labelfrom and the number the counter gave before, digitslength long
    // (0: no line left). The next number as long as that one writes only the digits that
    // the counter changed.
    const char* labelfrom = nullptr;
    std::size_t labellength = 0;
    std::size_t digitslength = 0;
    std::uint32_t leftat = 0;  // the console's changes when it was left
};
