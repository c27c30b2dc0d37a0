#include "screens/startnumber.h"

#include "console/lineinput.h"

void askstartnumber(session& s) {
    discardkeys(s.con);
    clearscreen(s.con);
    placecursor(s.con, 10, 27);
    int16 n = inputinteger(s.con, "beginning paragraph number");
    clearscreen(s.con);
    s.run.parnum = n < 1 ? int16{1} : n;
}
