// The progress line of the interactive copy: "numbering paragraph" or "unnumbering
// paragraph" and the number (up to 32768) with a blank after it at row 10, column 29.
#pragma once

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
};
