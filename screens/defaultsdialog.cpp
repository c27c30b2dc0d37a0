#include "screens/defaultsdialog.h"

#include "run/attempt.h"
#include "console/lineinput.h"

namespace {

const text dq = "\"";

void at(session& s, int row, int column, const text& t, bool withlineend) {
    placecursor(s.con, row, column);
    writetext(s.con, t, withlineend);
}

// The extension as answered: what follows the first period, at most three characters,
// "PNX" for an empty answer. Its case is kept.
text extensionof(const text& answer) {
    text ext = answer.empty() ? text("PNX") : answer;
    int p = position(".", ext);
    if (p > 0) ext = midtext(ext, p + 1, maxtextlength);
    return lefttext(ext, 3);
}

}  // namespace

void askdefaults(session& s) {
    const defaultstexts& t = s.info.screens->defaults;
    const sitetable& site = s.info.sites;
    attempt(s, site.defaultsshown, [&] {
        clearscreen(s.con);
        at(s, 5, 10, t.defaultline, true);
        at(s, 7, 10, "to the same disk it reads from -- in this case, it is drive ", false);
        writetext(s.con, dq, false);
        writetext(s.con, s.run.drive, false);
        writetext(s.con, dq, true);
        at(s, 10, 10, "Which drive would you like the program to write to?", true);
    });

    text letter;
    attempt(s, site.defaultsdrive, [&] {
        text key = waitkey(s.con);
        if (t.refuseskeybelowa) {
            while (code(key) < 65) {
                beep(s.con);
                key = waitkey(s.con);
            }
        }
        if (code(key) < 65)
            letter = s.run.drive;
        else if (s.info.screens->input.upcase)
            attempt(s, site.upcasename, [&] { letter = upcase(key); });
        else
            letter = key;
        at(s, 10, 62, letter, true);
        s.run.outfile = join(letter, midtext(s.run.outfile, 2, maxtextlength));
        at(s, 17, 10, t.extensionline, false);
        writetext(s.con, dq, false);
        writetext(s.con, ".PNX", false);
        writetext(s.con, dq, true);
    });

    attempt(s, site.defaultsext, [&] {
        discardkeys(s.con);
        placecursor(s.con, 20, 10);
        text answer = inputtext(s.con, "What extension would you like");
        text kept = lefttext(s.run.outfile, static_cast<int>(s.run.outfile.size()) - 3);
        s.run.outfile = join(kept, extensionof(answer));
        clearscreen(s.con);
    });
}
