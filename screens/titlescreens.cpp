#include "screens/titlescreens.h"

#include "run/attempt.h"

namespace {

const text dq = "\"";

// The column of the contact block on the second help page.
constexpr int contactcolumn = 32;

void at(session& s, int row, int column, const text& t, bool withlineend) {
    placecursor(s.con, row, column);
    writetext(s.con, t, withlineend);
}

// A fixed text with double quotes is written as pieces around each double quote, so that
// every piece meets the fit rule of its own.
void writepieces(session& s, const text& t, bool withlineend) {
    std::size_t from = 0;
    for (;;) {
        std::size_t quote = t.find('"', from);
        if (quote == text::npos) break;
        if (quote > from) writetext(s.con, t.substr(from, quote - from), false);
        writetext(s.con, dq, false);
        from = quote + 1;
    }
    writetext(s.con, t.substr(from), withlineend);
}

void writepage(session& s, const helppage& page) {
    placecursor(s.con, page.row, page.column);
    for (const helpline& line : page.lines) {
        if (line.tab) tabto(s.con, contactcolumn);
        writepieces(s, line.text, line.lineend);
    }
}

}  // namespace

void pressanykey(session& s, const int (&sites)[3]) {
    attempt(s, sites[0], [&] { at(s, 25, 27, "press any key to continue", false); });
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
        attempt(s, t.sites.page[i], [&] { writepage(s, t.pages[i]); });
        pressanykey(s, t.sites.keywait[i]);
    }
}

void showtitle(session& s) {
    const titletexts& t = s.info.screens->title;
    attempt(s, s.info.sites.startup, [&] {
        at(s, 6, t.namecolumn, t.name, true);
        at(s, 10, t.purposecolumn, t.purpose, true);
        at(s, 14, 20, "free software: copy it, share it and change it", true);
        at(s, 15, 39, "no payment is asked", true);
        at(s, 19, 34, "version 2.00", true);
        placecursor(s.con, 24, 26);
        writepieces(s, "press \"?\" for documentation", false);
        at(s, 25, 24, "press any other key to continue", false);
    });
    if (t.discardkeys) attempt(s, s.info.sites.titlediscard, [&] { discardkeys(s.con); });
    text key;
    attempt(s, s.info.sites.titlekey, [&] { key = waitkey(s.con); });
    if (key == "?") showhelp(s);
}
