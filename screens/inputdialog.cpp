#include "screens/inputdialog.h"

#include <cstring>

#include "base/copyname.h"
#include "console/lineinput.h"
#include "console/placedtext.h"
#include "records/splitname.h"
#include "screens/namefit.h"

namespace {

bool isdriveatod(const text& d) {
    char k = d[0];
    return (k >= 'A' && k <= 'D') || (k >= 'a' && k <= 'd');
}

// parno turns the typed name and the drive keys into upper case, under upcase's own site.
text casefor(dialog& d, const text& t) {
    if (!d.texts.input.upcase) return t;
    text result;
    attempt(d.route, d.sites.upcasename, [&] { result = upcase(t); });
    return result;
}

// The file name question, asked again after an empty answer.
void askname(dialog& d) {
    const inputtexts& t = d.texts.input;
    text answer;
    while (answer.empty()) {
        attempt(d.route, d.sites.filename, [&] {
            clearscreen(d.con);
            writeat(d.con, 10, 10, "Enter the name of the WORDSTAR file whose", thenlineend);
            placecursor(d.con, 12, 10);
            answer = unquotedafterdrive(inputtext(d.con, t.nameprompt));
            if (answer.empty()) beep(d.con);
        });
    }
    d.names.infile = casefor(d, answer);
}

// The document's name as the drive question shows it: short enough that the echo two
// blanks after its closing quote stands on row 18.
text drivequestionname(const dialog& d) {
    return fitname(d.names.infile, screencolumns - d.texts.input.echocolumn);
}

// Row 18: the question, naming the document in parno.
void writedrivequestion(dialog& d) {
    const inputtexts& t = d.texts.input;
    writeat(d.con, 18, 10, t.drivequestion, nolineend);
    if (t.namesdocument) writequoted(d.con, drivequestionname(d), nolineend);
    lineend(d.con);
}

// The echo stands two blanks after the quoted name (parno) or one blank after the question
// (stripno).
void echodrive(dialog& d) {
    const inputtexts& t = d.texts.input;
    int column = t.echocolumn;
    if (t.namesdocument) column += static_cast<int>(drivequestionname(d).size());
    placecursor(d.con, 18, column);
    writetext(d.con, d.names.drive, thenlineend);
}

// Row 25 in reverse video. parno's line names the document and is centred; a name that
// would make it 80 characters long (and so scroll the rows above it) is shortened to 79.
// stripno's line fills row 25 exactly and so scrolls rows 1 to 24 up, row 24 coming in
// reverse video.
void writeconfirmation(dialog& d) {
    const inputtexts& t = d.texts.input;
    setcolors(d.con, 0, 7);
    if (t.namesdocument) {
        text after = text("\"") + " on drive " + '"' + d.names.drive + '"' + " {Y/N}?";
        int room = screencolumns - 1 - static_cast<int>(std::strlen(t.confirmation) + 1 + after.size());
        text line = text(t.confirmation) + '"' + fitname(d.names.infile, room) + after;
        int length = static_cast<int>(line.size());
        int column = (81 - length) / 2;  // 40 - length/2, a half rounded up
        writeat(d.con, 25, column >= 1 ? column : 1, line, nolineend);
    } else {
        writeat(d.con, 25, 1, t.confirmation, nolineend);
        writequoted(d.con, d.names.drive, nolineend);
        writetext(d.con, " {Y/N}?", nolineend);
    }
    setcolors(d.con, 7, 0);
}

// The drive question, until a drive A to D or a confirmed other key.
void askdrive(dialog& d) {
    const sitetable& site = d.sites;
    for (;;) {
        attempt(d.route, site.drivequestion, [&] { writedrivequestion(d); });
        bool atod = false;
        attempt(d.route, site.drivekey, [&] {
            text key = waitkey(d.con);
            while (code(key) < 'A') {
                beep(d.con);
                key = waitkey(d.con);
            }
            d.names.drive = casefor(d, key);
            echodrive(d);
            atod = isdriveatod(d.names.drive);
            if (!atod) {
                beep(d.con);
                writeconfirmation(d);
            }
        });
        if (atod) return;
        bool confirmed = false;
        attempt(d.route, site.confirmkey, [&] {
            for (;;) {
                text key = waitkey(d.con);
                if (key == "Y" || key == "y") {
                    confirmed = true;
                    return;
                }
                if (key == "N" || key == "n") {
                    clearscreen(d.con);
                    return;
                }
                beep(d.con);
            }
        });
        if (confirmed) return;
    }
}

}  // namespace

void askinputfile(dialog& d) {
    const inputtexts& t = d.texts.input;
    const sitetable& site = d.sites;
    askname(d);
    if (d.names.infile.size() >= 2 && d.names.infile[1] == ':') {
        d.names.drive = d.names.infile.substr(0, 1);
    } else {
        askdrive(d);
        attempt(d.route, site.driveaccepted, [&] {
            // A silent tone: a sound asked for within the next 25 ticks waits for it.
            if (t.silenttone) playtone(d.con, 32767, 25);
            d.names.infile = join(join(d.names.drive, ":"), d.names.infile);
        });
    }
    // The first period of the file's own name decides, after the last backslash: a period
    // in a folder's name would put every copy from that folder into one file beside it.
    text named;
    attempt(d.route, site.outputname, [&] { named = copyname(namepartsof(d.names.infile, '\\'), copyextension); });
    if (t.upcase)
        d.names.outfile = casefor(d, named);
    else
        attempt(d.route, site.outputname, [&] { d.names.outfile = upcase(named); });
}
