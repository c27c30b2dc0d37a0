#include "screens/titlescreens.h"

#include "console/placedtext.h"
#include "run/attempt.h"

namespace {

// The column of the contact block on the second help page.
constexpr int contactcolumn = 32;

void writepage(console& c, const helppage& page) {
    placecursor(c, page.row, page.column);
    for (const helpline& line : page.lines) {
        if (line.tab) tabto(c, contactcolumn);
        writepieces(c, line.text, line.lineend);
    }
}

}  // namespace

void pressanykey(session& s, const int (&sites)[3]) {
    attempt(s, sites[0], [&] { writeat(s.con, 25, 27, "press any key to continue", false); });
    attempt(s, sites[1], [&] { discardkeys(s.con); });
    attempt(s, sites[2], [&] {
        waitkey(s.con);
        clearscreen(s.con);
    });
}

void showhelp(session& s) {
    const titletexts& t = s.info.screens->title;
    attempt(s, t.sites.page[0], [&] { clearscreen(s.con); });
    for (int i = 0; i < 2; ++i) {
        attempt(s, t.sites.page[i], [&] { writepage(s.con, t.pages[i]); });
        pressanykey(s, t.sites.keywait[i]);
    }
}

void showtitle(session& s) {
    const titletexts& t = s.info.screens->title;
    attempt(s, s.info.sites.startup, [&] {
        writeat(s.con, 6, t.namecolumn, t.name, true);
        writeat(s.con, 10, t.purposecolumn, t.purpose, true);
        writeat(s.con, 14, 20, "free software: copy it, share it and change it", true);
        writeat(s.con, 15, 39, "no payment is asked", true);
        writeat(s.con, 19, 34, "version 2.00", true);
        placecursor(s.con, 24, 26);
        writepieces(s.con, "press \"?\" for documentation", false);
        writeat(s.con, 25, 24, "press any other key to continue", false);
    });
    if (t.discardkeys) attempt(s, s.info.sites.titlediscard, [&] { discardkeys(s.con); });
    text key;
    attempt(s, s.info.sites.titlekey, [&] { key = waitkey(s.con); });
    if (key == "?") showhelp(s);
}
