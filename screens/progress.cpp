#include "screens/progress.h"

void consoleprogress::show(std::string_view label, int number) {
    placecursor(con, 10, 29);
    // From the second paragraph on the label stands there already: the cursor passes it.
    writeunlessshown(con, label);
    writetext(con, shown.of(number), thenlineend);
}
