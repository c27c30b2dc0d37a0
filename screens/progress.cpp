#include "screens/progress.h"

void consoleprogress::show(std::string_view label, int number) {
    std::string_view digits = shown.of(number);
    if (con.changes == leftat && digitslength == digits.size() && label.data() == labelfrom &&
        label.size() == labellength) {
        // The screen shows the number before, as long as this one: the digits that changed.
        movecursor(con, 10, 29 + static_cast<int>(label.size()));
        rewrite(con, digits, shown.changedfrom(), thenlineend);
    } else {
        placecursor(con, 10, 29);
        // From the second paragraph on the label stands there already: the cursor passes it.
        writeunlessshown(con, label);
        writetext(con, digits, thenlineend);
        labelfrom = label.data();
        labellength = label.size();
        digitslength = digits.size();
    }
    leftat = con.changes;
}
