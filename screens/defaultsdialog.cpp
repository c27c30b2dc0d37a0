#include "screens/defaultsdialog.h"

#include "run/attempt.h"
#include "console/lineinput.h"
#include "console/placedtext.h"

namespace {

// The extension as answered: what follows the first period, at most three characters,
// the copy's own for an empty answer. Its case is kept.
text extensionof(const text& answer) {
    text ext = answer.empty() ? text(copyextension) : answer;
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
        writeat(s.con, 5, 10, t.defaultline, true);
        writeat(s.con, 7, 10, "to the same disk it reads from -- in this case, it is drive ", false);
        writequoted(s.con, s.run.drive, true);
        writeat(s.con, 10, 10, "Which drive would you like the program to write to?", true);
    });

    text letter;
    attempt(s, site.defaultsdrive, [&] {
        text key = waitkey(s.con);
        if (t.refuseskeybelowa) {
            while (code(key) < 'A') {
                beep(s.con);
                key = waitkey(s.con);
            }
        }
        if (code(key) < 'A')
            letter = s.run.drive;
        else if (s.info.screens->input.upcase)
            attempt(s, site.upcasename, [&] { letter = upcase(key); });
        else
            letter = key;
        writeat(s.con, 10, 62, letter, true);
        s.run.outfile = join(letter, midtext(s.run.outfile, 2, maxtextlength));
        writeat(s.con, 17, 10, t.extensionline, false);
        writequoted(s.con, text(".") + copyextension, true);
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

void offerdefaults(session& s) {
    attempt(s, s.info.sites.offer, [&] {
        placecursor(s.con, 10, 13);
        writepieces(s.con, "press \"Y\" if you want to change the program's defaults", true);
    });
    text k;
    attempt(s, s.info.sites.opening, [&] { k = waitkey(s.con); });
    if (k == "Y" || k == "y") askdefaults(s);
}
