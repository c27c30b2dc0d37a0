#include "screens/inputdialog.h"

#include "run/attempt.h"
#include "console/lineinput.h"
#include "console/placedtext.h"
#include "records/dosname.h"

namespace {

bool isdriveatod(const text& d) {
    char k = d[0];
    return (k >= 'A' && k <= 'D') || (k >= 'a' && k <= 'd');
}

// parno turns the typed name and the drive keys into upper case, under upcase's own site.
text casefor(session& s, const text& t) {
    if (!s.info.screens->input.upcase) return t;
    text result;
    attempt(s, s.info.sites.upcasename, [&] { result = upcase(t); });
    return result;
}

// The position of the first period after the last backslash of a name, counted from 1; 0
// when there is none. Without a backslash it is the first period of the whole name.
int ownperiod(const text& name) {
    auto slash = name.rfind('\\');
    auto from = slash == text::npos ? 0 : slash + 1;
    auto dot = name.find('.', from);
    return dot == text::npos ? 0 : static_cast<int>(dot) + 1;
}

// The file name question, asked again after an empty answer.
void askname(session& s) {
    const inputtexts& t = s.info.screens->input;
    text answer;
    while (answer.empty()) {
        attempt(s, s.info.sites.filename, [&] {
            clearscreen(s.con);
            writeat(s.con, 10, 10, "Enter the name of the WORDSTAR file whose", true);
            placecursor(s.con, 12, 10);
            answer = unquotedafterdrive(inputtext(s.con, t.nameprompt));
            if (answer.empty()) beep(s.con);
        });
    }
    s.run.infile = casefor(s, answer);
}

struct cursorplace {
    int row;
    int column;
};

// Row 18: the question; returns where the cursor stood before the question's line end.
cursorplace writedrivequestion(session& s) {
    const inputtexts& t = s.info.screens->input;
    writeat(s.con, 18, 10, t.drivequestion, false);
    if (t.namesdocument) writequoted(s.con, s.run.infile, false);
    cursorplace end{cursorrow(s.con), cursorcolumn(s.con)};
    lineend(s.con);
    return end;
}

// The echo stands two blanks after the quoted name (parno) or one blank after the question
// (stripno). A name so long that this column lies beyond the row puts the echo two
// blanks after the closing quote wherever the question ended, or in the last column when
// fewer are left, so that no name ends the program.
void echodrive(session& s, const cursorplace& questionend) {
    const inputtexts& t = s.info.screens->input;
    int column = t.echocolumn;
    if (t.namesdocument) column += static_cast<int>(s.run.infile.size());
    if (column <= screencolumns) {
        placecursor(s.con, 18, column);
    } else {
        int after = questionend.column + 2;
        placecursor(s.con, questionend.row, after <= screencolumns ? after : screencolumns);
    }
    writetext(s.con, s.run.drive, true);
}

// Row 25 in reverse video. parno's line names the document and is centred; once it is 80
// characters or longer it starts in column 1 instead of off the screen. stripno's line
// fills row 25 exactly and so scrolls rows 1 to 24 up, row 24 coming in reverse video.
void writeconfirmation(session& s) {
    const inputtexts& t = s.info.screens->input;
    setcolors(s.con, 0, 7);
    if (t.namesdocument) {
        text line = text(t.confirmation) + '"' + s.run.infile + '"' + " on drive " + '"' +
                    s.run.drive + '"' + " {Y/N}?";
        int length = static_cast<int>(line.size());
        int column = (81 - length) / 2;  // 40 - length/2, a half rounded up
        writeat(s.con, 25, column >= 1 ? column : 1, line, false);
    } else {
        writeat(s.con, 25, 1, t.confirmation, false);
        writequoted(s.con, s.run.drive, false);
        writetext(s.con, " {Y/N}?", false);
    }
    setcolors(s.con, 7, 0);
}

// The drive question, until a drive A to D or a confirmed other key.
void askdrive(session& s) {
    const sitetable& site = s.info.sites;
    for (;;) {
        cursorplace questionend{};
        attempt(s, site.drivequestion, [&] { questionend = writedrivequestion(s); });
        bool atod = false;
        attempt(s, site.drivekey, [&] {
            text key = waitkey(s.con);
            while (code(key) < 'A') {
                beep(s.con);
                key = waitkey(s.con);
            }
            s.run.drive = casefor(s, key);
            echodrive(s, questionend);
            atod = isdriveatod(s.run.drive);
            if (!atod) {
                beep(s.con);
                writeconfirmation(s);
            }
        });
        if (atod) return;
        bool confirmed = false;
        attempt(s, site.confirmkey, [&] {
            for (;;) {
                text key = waitkey(s.con);
                if (key == "Y" || key == "y") {
                    confirmed = true;
                    return;
                }
                if (key == "N" || key == "n") {
                    clearscreen(s.con);
                    return;
                }
                beep(s.con);
            }
        });
        if (confirmed) return;
    }
}

}  // namespace

void askinputfile(session& s) {
    const inputtexts& t = s.info.screens->input;
    const sitetable& site = s.info.sites;
    askname(s);
    if (s.run.infile.size() >= 2 && s.run.infile[1] == ':') {
        s.run.drive = s.run.infile.substr(0, 1);
    } else {
        askdrive(s);
        attempt(s, site.driveaccepted, [&] {
            // A silent tone: a sound asked for within the next 25 ticks waits for it.
            if (t.silenttone) playtone(s.con, 32767, 25);
            s.run.infile = join(join(s.run.drive, ":"), s.run.infile);
        });
    }
    // The first period of the file's own name decides, after the last backslash: a period
    // in a folder's name would put every copy from that folder into one file beside it.
    text named;
    attempt(s, site.outputname, [&] {
        int p = ownperiod(s.run.infile);
        if (p == 0)
            named = join(join(s.run.infile, "."), copyextension);
        else
            named = join(lefttext(s.run.infile, p), copyextension);
    });
    if (t.upcase)
        s.run.outfile = casefor(s, named);
    else
        attempt(s, site.outputname, [&] { s.run.outfile = upcase(named); });
}
