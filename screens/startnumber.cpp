/*
 * Reads parno's starting number after discarding earlier keys, which could otherwise answer the
 * question; 0 or -5 becomes 1.
 */
#include "screens/startnumber.h"

#include "console/lineinput.h"

void askstartnumber(dialog& d) {
    discardkeys(d.con);
    clearscreen(d.con);
    placecursor(d.con, 10, 27);
    int16 n = inputinteger(d.con, "beginning paragraph number");
    clearscreen(d.con);
    d.counts.parnum = n < 1 ? int16{1} : n;
}
