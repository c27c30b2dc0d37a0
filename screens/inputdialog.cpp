#include "screens/inputdialog.h"

#include "base/copyname.h"
#include "console/lineinput.h"
#include "console/placedtext.h"
#include "records/splitname.h"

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

struct cursorplace {
    int row;
    int column;
};

// Row 18: the question; returns where the cursor stood before the question's line end.
cursorplace writedrivequestion(dialog& d) {
    const inputtexts& t = d.texts.input;
    writeat(d.con, 18, 10, t.drivequestion, nolineend);
    if (t.namesdocument) writequoted(d.con, d.names.infile, nolineend);
    cursorplace end{cursorrow(d.con), cursorcolumn(d.con)};
    lineend(d.con);
    return end;
}

// The echo stands two blanks after the quoted name (parno) or one blank after the question
// (stripno). A name so long that this column lies beyond the row puts the echo two
// blanks after the closing quote wherever the question ended, or in the last column when
// fewer are left, so that no name ends the program.
void echodrive(dialog& d, const cursorplace& questionend) {
    const inputtexts& t = d.texts.input;
    int column = t.echocolumn;
    if (t.namesdocument) column += static_cast<int>(d.names.infile.size());
    if (column <= screencolumns) {
        placecursor(d.con, 18, column);
    } else {
        int after = questionend.column + 2;
        placecursor(d.con, questionend.row, after <= screencolumns ? after : screencolumns);
    }
    writetext(d.con, d.names.drive, thenlineend);
}

// Row 25 in reverse video. parno's line names the document and is centred; once it is 80
// characters or longer it starts in column 1 instead of off the screen. stripno's line
// fills row 25 exactly and so scrolls rows 1 to 24 up, row 24 coming in reverse video.
void writeconfirmation(dialog& d) {
    const inputtexts& t = d.texts.input;
    setcolors(d.con, 0, 7);
    if (t.namesdocument) {
        text line = text(t.confirmation) + '"' + d.names.infile + '"' + " on drive " + '"' +
                    d.names.drive + '"' + " {Y/N}?";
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
        cursorplace questionend{};
        attempt(d.route, site.drivequestion, [&] { questionend = writedrivequestion(d); });
        bool atod = false;
        attempt(d.route, site.drivekey, [&] {
            text key = waitkey(d.con);
            while (code(key) < 'A') {
                beep(d.con);
                key = waitkey(d.con);
            }
            d.names.drive = casefor(d, key);
            echodrive(d, questionend);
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
