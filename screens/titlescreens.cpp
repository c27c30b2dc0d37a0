/*
 * Draws the title and, when "?" answers it, two help pages, with the wording, positions and most
 * failure sites taken from titletexts. showtitle hands over to showhelp, which writes each page
 * and lets pressanykey hold it until a key comes. The title is neither preceded nor followed by a
 * clearing of its own, so the next screen has to clear it.
 */
#include "screens/titlescreens.h"

#include "console/placedtext.h"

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

void pressanykey(dialog& d, const int (&sites)[3]) {
    attempt(d.route, sites[0], [&] { writeat(d.con, 25, 27, "press any key to continue", nolineend); });
    attempt(d.route, sites[1], [&] { discardkeys(d.con); });
    attempt(d.route, sites[2], [&] {
        waitkey(d.con);
        clearscreen(d.con);
    });
}

void showhelp(dialog& d) {
    const titletexts& t = d.texts.title;
    // Clearing shares the first page's site. The second page needs no clearing here, because
    // pressanykey has just done it.
    attempt(d.route, t.sites.page[0], [&] { clearscreen(d.con); });
    for (int i = 0; i < 2; ++i) {
        attempt(d.route, t.sites.page[i], [&] { writepage(d.con, t.pages[i]); });
        pressanykey(d, t.sites.keywait[i]);
    }
}

void showtitle(dialog& d) {
    const titletexts& t = d.texts.title;
    attempt(d.route, d.sites.startup, [&] {
        writeat(d.con, 6, t.namecolumn, t.name, thenlineend);
        writeat(d.con, 10, t.purposecolumn, t.purpose, thenlineend);
        writeat(d.con, 14, 20, "free software: copy it, share it and change it", thenlineend);
        writeat(d.con, 15, 39, "no payment is asked", thenlineend);
        writeat(d.con, 19, 34, "version 2.00", thenlineend);
        placecursor(d.con, 24, 26);
        writepieces(d.con, "press \"?\" for documentation", nolineend);
        writeat(d.con, 25, 24, "press any other key to continue", nolineend);
    });
    // With the flag off, as in stripno, a key typed before the title appeared can answer it.
    if (t.discardkeys) attempt(d.route, d.sites.titlediscard, [&] { discardkeys(d.con); });
    text key;
    attempt(d.route, d.sites.titlekey, [&] { key = waitkey(d.con); });
    // Stands outside the titlekey attempt, so the help pages fail under their own sites.
    if (key == "?") showhelp(d);
}
