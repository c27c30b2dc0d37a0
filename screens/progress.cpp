#include "screens/progress.h"

void consoleprogress::show(std::string_view label, int number) {
    if (number == last + 1 && label.data() == labelfrom && label.size() == labellength &&
        countup(con, shown)) {
        // The cursor goes where the line end after the number takes it.
        placecursor(con, nextrow, 1);
        last = number;
        refreshprogress(con);
        return;
    }
    writewhole(label, number);
}

void consoleprogress::writewhole(std::string_view label, int number) {
    last = noline;
    placecursor(con, 10, 29);
    // From the second paragraph on the label stands there already: the cursor passes it.
    writeunlessshown(con, label);
    numberchars made(number, " ");
    std::string_view chars = made.view();
    int row = cursorrow(con);
    int column = cursorcolumn(con);
    writetext(con, chars, thenlineend);
    // The number's text is a blank, its digits and a blank. Written in one row that the
    // line end did not scroll, its digits are counted up in place next time.
    bool plain = number > 0 && chars.size() >= 3 && cursorrow(con) == row + 1 && cursorcolumn(con) == 1 &&
                 column + static_cast<int>(chars.size()) <= screencolumns;
    if (plain) {
        labelfrom = label.data();
        labellength = label.size();
        last = number;
        shown = shownat(con, row, column + 1, static_cast<int>(chars.size()) - 2);  // after the blank
        nextrow = row + 1;
    }
}
