#include "screens/completion.h"

#include "run/attempt.h"

namespace {

// Character 29 moves the cursor back one column: after a number it puts the next
// character over the number's trailing blank.
const text back(1, '\x1d');

void at(session& s, int row, int column, const text& t, bool withlineend) {
    placecursor(s.con, row, column);
    writetext(s.con, t, withlineend);
}

void writeentry(session& s, int16 entry) {
    writenumber(s.con, entry, false);
    writetext(s.con, back, false);
    writetext(s.con, ",", false);
}

void tune(session& s) {
    for (int i = 0; i < 7; ++i) {
        playtone(s.con, 880, 1);
        playtone(s.con, 988, 1);
    }
}

}  // namespace

void sixreport(session& s) {
    const auto& list = s.run.sixlist;
    at(s, 19, 5, "possible erroneous six space paragraph(s)", true);
    at(s, 20, 5, "before paragraph(s): ", false);
    writeentry(s, list[1]);
    for (int i = 2; i <= sixlistsize; ++i) {
        if (cursorcolumn(s.con) > 70) tabto(s.con, 10);
        if (list[static_cast<std::size_t>(i)] == 0) {
            writetext(s.con, back, false);
            writetext(s.con, " ", false);
            return;
        }
        writeentry(s, list[static_cast<std::size_t>(i)]);
    }
}

void showcompletion(session& s) {
    const completiontexts& t = s.info.screens->completion;
    attempt(s, s.info.sites.lastrecord, [&] {
        tune(s);
        clearscreen(s.con);
        at(s, 10, t.donecolumn, t.done, true);
        at(s, 15, 10, t.filelabel, false);
        writetext(s.con, s.run.outfile, true);
        at(s, 24, 25, "press any key to return to system", false);
        // Entries are never 0 while the numbers stay between 1 and 32767: two zeros
        // mean the list is empty.
        if (s.run.sixlist[1] != 0 || s.run.sixlist[2] != 0) sixreport(s);
    });
    attempt(s, s.info.sites.finalkey, [&] {
        waitkey(s.con);
        clearscreen(s.con);
        s.completed = true;
        endprogram(s);
    });
}
