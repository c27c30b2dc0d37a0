#include "run/attempt.h"

namespace {

const text dq = "\"";

void at(session& s, int row, int column, const text& t, bool withlineend) {
    placecursor(s.con, row, column);
    writetext(s.con, t, withlineend);
}

// "press "E" to EXIT..." written in pieces around the double quotes.
void presse(session& s, int row, const text& tail, bool withlineend) {
    placecursor(s.con, row, 10);
    writetext(s.con, "press ", false);
    writetext(s.con, dq, false);
    writetext(s.con, "E", false);
    writetext(s.con, dq, false);
    writetext(s.con, tail, withlineend);
}

bool iskeye(const text& k) { return k == "E" || k == "e"; }

[[noreturn]] void clearandend(session& s) {
    clearscreen(s.con);
    endprogram(s);
}

// The run is abandoned: its files are closed and a fresh run begins at the file name
// question.
[[noreturn]] void restart(session& s) {
    try {
        closeall(s.files);
    } catch (const failure&) {
        // Whatever the close reports, the fresh run opens its files anew.
    }
    throw restartrun{};
}

[[noreturn]] void notfound(session& s) {
    clearscreen(s.con);
    placecursor(s.con, 8, 33);
    beep(s.con);
    if (s.info.handler.notfoundnamesfile) {
        writetext(s.con, dq, false);
        writetext(s.con, s.run.infile, false);
        writetext(s.con, dq, false);
        writetext(s.con, " NOT FOUND", true);
    } else {
        writetext(s.con, "FILE NOT FOUND", true);
    }
    at(s, 12, 10, "possible problems are:", true);
    at(s, 15, 13, "you simply mistyped the filename", true);
    at(s, 17, 13, "you did not specify the correct disk drive", true);
    presse(s, 21, " to EXIT", true);
    at(s, 25, 24, "press any other key to continue", false);
    if (iskeye(waitkey(s.con))) clearandend(s);
    restart(s);
}

}  // namespace

// The copy would be written over the document while it is still being read: refused
// before anything is written, in the manner of the not-found screen.
void refusesamefile(session& s) {
    try {
        closeall(s.files);
    } catch (const failure&) {
        // Nothing was written; the files are gone either way.
    }
    clearscreen(s.con);
    placecursor(s.con, 8, 20);
    beep(s.con);
    writetext(s.con, "THE COPY WOULD OVERWRITE THE WORDSTAR FILE", true);
    at(s, 12, 10, "possible problems are:", true);
    at(s, 15, 13, "the WORDSTAR file already has the extension PNX", true);
    at(s, 17, 13, "you chose the drive and extension of the WORDSTAR file", true);
    presse(s, 21, " to EXIT", true);
    at(s, 25, 24, "press any other key to continue", false);
    if (iskeye(waitkey(s.con))) clearandend(s);
    restart(s);
}

namespace {

[[noreturn]] void cannotcontinue(session& s, int headingcolumn, const text& heading) {
    at(s, 8, headingcolumn, heading, true);
    at(s, 14, 6, "the program cannot continue and must be restarted with another disk", true);
    at(s, 16, 3, "DON'T WORRY!!!!!  the original WORDSTAR file is still intact", true);
    at(s, 25, 23, "press any key to return to system", true);
    waitkey(s.con);
    clearandend(s);
}

void writeprotected(session& s) {
    at(s, 8, 22, "YOU ARE USING A WRITE-PROTECTED DISK", true);
    at(s, 14, 12, "replace the disk with another that is not write-protected", true);
    presse(s, 21, " to EXIT to system", true);
    at(s, 25, 24, "press any other key to continue", false);
    if (iskeye(waitkey(s.con))) clearandend(s);
    clearscreen(s.con);
}

[[noreturn]] void notready(session& s) {
    const int* rows = s.info.handler.notreadyrows;
    at(s, rows[0], 33, "DISK NOT READY", true);
    at(s, rows[1], 10, "possible problems are:", true);
    at(s, rows[2], 15, "the diskette door is open", true);
    at(s, rows[3], 15, "a diskette is not in the drive", true);
    at(s, rows[4], 15, "you specified the wrong disk drive", true);
    presse(s, rows[5], " to EXIT to system", false);
    at(s, rows[6], 25, "press any other key to continue", s.info.handler.notreadylastlineend);
    if (iskeye(waitkey(s.con))) clearandend(s);
    clearscreen(s.con);
    restart(s);
}

[[noreturn]] void mediaerror(session& s) {
    at(s, 8, 32, "DISK MEDIA ERROR", true);
    at(s, 14, 10, "possible problems are:", true);
    at(s, 17, 15, "the diskette is faulty (VERY likely)", true);
    at(s, 19, 15, "the diskette controller or diskete drive is faulty (NOT likely)", true);
    at(s, 21, 15, "in either case, the program cannot continue", true);
    at(s, 25, 30, "press any key to end", true);
    waitkey(s.con);
    clearandend(s);
}

// Written where the cursor stands, over whatever the screen shows; then a key ends the
// program, since the run cannot go on without the text that could not be moved.
[[noreturn]] void dump(session& s) {
    writetext(s.con, "error", true);
    writetext(s.con, "liner$ = ", false);
    writetext(s.con, s.run.scan.liner.str(), true);
    writetext(s.con, "check = ", false);
    writenumber(s.con, static_cast<int16>(s.run.scan.check), true);
    writetext(s.con, "writestring$ = ", false);
    writetext(s.con, s.run.scan.writestring.str(), true);
    waitkey(s.con);
    endprogram(s);
}

[[noreturn]] void generic(session& s, int code, int site) {
    writetext(s.con, "error #: ", false);
    writenumber(s.con, static_cast<int16>(code), true);
    writetext(s.con, "line: ", false);
    writenumber(s.con, static_cast<int16>(site), true);
    waitkey(s.con);
    clearandend(s);
}

// A number cut short by the end of the text is mended, not shown: part of every copy.
bool repairable(const session& s, int code, int site) {
    return code == 5 && site == s.info.sites.ruleremoval;
}

failureoutcome dispatch(session& s, int code, int site) {
    if (code == 52 || code == 53) notfound(s);
    if (repairable(s, code, site)) return failureoutcome::repair;
    if (code == 61 || code == 67 || code == 70 || code == 71 || code == 72) {
        beep(s.con);
        clearscreen(s.con);
        if (code == 61) cannotcontinue(s, 32, "DISK IS FULL");
        if (code == 67) cannotcontinue(s, 23, "TOO MANY FILES ON THIS DISK");
        if (code == 70) {
            writeprotected(s);
            return failureoutcome::retry;
        }
        if (code == 71) notready(s);
        mediaerror(s);
    }
    if (site == s.info.sites.rulemove) dump(s);
    beep(s.con);
    clearscreen(s.con);
    generic(s, code, site);
}

}  // namespace

failureoutcome handlefailure(session& s, int code, int site) {
    if (s.unattended) {
        if (repairable(s, code, site)) return failureoutcome::repair;
        throw copyfailed{code, site};
    }
    try {
        return dispatch(s, code, site);
    } catch (const failure&) {
        // The handler's own screens do not fail; should one all the same, the program ends.
        endprogram(s);
    }
}
