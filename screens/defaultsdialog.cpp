/*
 * Lets the user redirect the copy to another drive and extension by editing outfile in place, so
 * outfile must already hold a drive letter, a colon and a three-character extension. Any key but Y
 * leaves it unchanged.
 */
#include "screens/defaultsdialog.h"

#include "base/copyname.h"
#include "console/lineinput.h"
#include "console/placedtext.h"

void askdefaults(dialog& d) {
    const defaultstexts& t = d.texts.defaults;
    const sitetable& site = d.sites;
    attempt(d.route, site.defaultsshown, [&] {
        clearscreen(d.con);
        writeat(d.con, 5, 10, t.defaultline, thenlineend);
        writeat(d.con, 7, 10, "to the same disk it reads from -- in this case, it is drive ", nolineend);
        writequoted(d.con, d.names.drive, thenlineend);
        writeat(d.con, 10, 10, "Which drive would you like the program to write to?", thenlineend);
    });

    text letter;
    attempt(d.route, site.defaultsdrive, [&] {
        text key = waitkey(d.con);
        if (t.refuseskeybelowa) {
            while (code(key) < 'A') {
                beep(d.con);
                key = waitkey(d.con);
            }
        }
        // Reached with a key below "A" only when such keys are not refused: "1" (49, below 65)
        // then keeps the document's drive.
        if (code(key) < 'A')
            letter = d.names.drive;
        else if (d.texts.input.upcase)
            attempt(d.route, site.upcasename, [&] { letter = upcase(key); });
        else
            letter = key;
        // The question's 51 characters fill columns 10 to 60, so the echo stands one blank after
        // it.
        writeat(d.con, 10, 62, letter, thenlineend);
        d.names.outfile = join(letter, midtext(d.names.outfile, 2, maxtextlength));
        writeat(d.con, 17, 10, t.extensionline, nolineend);
        writequoted(d.con, text(".") + copyextension, thenlineend);
    });

    attempt(d.route, site.defaultsext, [&] {
        discardkeys(d.con);
        placecursor(d.con, 20, 10);
        text answer = inputtext(d.con, "What extension would you like");
        // Dropping three characters keeps the period: "B:LETTER.XYZ" leaves "B:LETTER.".
        text kept = lefttext(d.names.outfile, static_cast<int>(d.names.outfile.size()) - 3);
        d.names.outfile = join(kept, extensionof(answer));
        clearscreen(d.con);
    });
}

void offerdefaults(dialog& d) {
    attempt(d.route, d.sites.startnumber, [&] {
        placecursor(d.con, 10, 13);
        writepieces(d.con, "press \"Y\" if you want to change the program's defaults", thenlineend);
    });
    text k;
    attempt(d.route, d.sites.opening, [&] { k = waitkey(d.con); });
    // Called outside the attempt above, so that the dialog's failures are reported at its own
    // sites.
    if (k == "Y" || k == "y") askdefaults(d);
}
