#include "screens/completion.h"

#include <cstring>

#include "console/placedtext.h"
#include "screens/namefit.h"

namespace {

// Moving the cursor back one column after a number puts the next character over the
// number's trailing blank.
const text back(1, static_cast<char>(ctl::cursorleft));

void writeentry(console& c, int16 entry) {
    writenumber(c, entry, nolineend);
    writetext(c, back, nolineend);
    writetext(c, ",", nolineend);
}

void tune(console& c) {
    for (int i = 0; i < 7; ++i) {
        playtone(c, 880, 1);
        playtone(c, 988, 1);
    }
}

}  // namespace

void sixreport(console& c, const copycounts& counts) {
    const auto& list = counts.sixlist;
    writeat(c, 19, 5, "possible erroneous six space paragraph(s)", thenlineend);
    writeat(c, 20, 5, "before paragraph(s): ", nolineend);
    writeentry(c, list[1]);
    for (int i = 2; i <= sixlistsize; ++i) {
        if (cursorcolumn(c) > 70) tabto(c, 10);
        if (list[static_cast<std::size_t>(i)] == 0) {
            writetext(c, back, nolineend);
            writetext(c, " ", nolineend);
            return;
        }
        writeentry(c, list[static_cast<std::size_t>(i)]);
    }
}

void showcompletion(dialog& d, const std::function<void()>& end) {
    const completiontexts& t = d.texts.completion;
    attempt(d.route, d.sites.lastrecord, [&] {
        tune(d.con);
        clearscreen(d.con);
        writeat(d.con, 10, t.donecolumn, t.done, thenlineend);
        // The copy's name after the label, shortened to the rest of row 15.
        int room = screencolumns + 1 - 10 - static_cast<int>(std::strlen(t.filelabel));
        writeat(d.con, 15, 10, t.filelabel, nolineend);
        writetext(d.con, fitname(d.names.outfile, room), thenlineend);
        writeat(d.con, 24, 25, "press any key to return to system", nolineend);
        // Entries are never 0 while the numbers stay between 1 and 32767: two zeros
        // mean the list is empty.
        if (d.counts.sixlist[1] != 0 || d.counts.sixlist[2] != 0) sixreport(d.con, d.counts);
    });
    attempt(d.route, d.sites.finalkey, [&] {
        waitkey(d.con);
        clearscreen(d.con);
        end();
    });
}
