#include "screens/failurescreens.h"

#include "base/copyname.h"
#include "console/placedtext.h"
#include "screens/screentexts.h"

namespace {

constexpr exitblock leaveorgoon{21, " to EXIT", true, 25, 24, false};

void writeproblems(console& c) { writeat(c, 12, 10, "possible problems are:", true); }

}  // namespace

const problemscreen notfound{
    33, "FILE NOT FOUND",
    {"you simply mistyped the filename", "you did not specify the correct disk drive"}};
const problemscreen notfoundnamed{33, " NOT FOUND", notfound.causes[0], notfound.causes[1]};
// In the manner of the not-found screen, as the next.
const problemscreen samefile{
    20, "THE COPY WOULD OVERWRITE THE WORDSTAR FILE",
    {text("the WORDSTAR file already has the extension ") + copyextension,
     "you chose the drive and extension of the WORDSTAR file"}};
const problemscreen copyinuse{
    22, "THE COPY IS IN USE BY ANOTHER PROGRAM",
    {"another run is making a copy of the same name", "you chose the drive and extension of a copy in use"}};

bool showproblems(console& c, const problemscreen& s, const text* name) {
    clearscreen(c);
    placecursor(c, 8, s.headingcolumn);
    beep(c);
    if (name != nullptr) writequoted(c, *name, false);
    writetext(c, s.heading, true);
    writeproblems(c);
    writeat(c, 15, 13, s.causes[0], true);
    writeat(c, 17, 13, s.causes[1], true);
    return askexit(c, leaveorgoon);
}

void cannotcontinuescreen(console& c, int headingcolumn, const text& heading) {
    writeat(c, 8, headingcolumn, heading, true);
    writeat(c, 14, 6, "the program cannot continue and must be restarted with another disk", true);
    writeat(c, 16, 3, "DON'T WORRY!!!!!  the original WORDSTAR file is still intact", true);
    writeat(c, 25, 23, "press any key to return to system", true);
    waitkey(c);
}

bool writeprotectedscreen(console& c) {
    writeat(c, 8, 22, "YOU ARE USING A WRITE-PROTECTED DISK", true);
    writeat(c, 14, 12, "replace the disk with another that is not write-protected", true);
    return askexit(c, {21, " to EXIT to system", true, 25, 24, false});
}

bool notreadyscreen(console& c, const int (&rows)[7], bool lastlineend) {
    writeat(c, rows[0], 33, "DISK NOT READY", true);
    writeat(c, rows[1], 10, "possible problems are:", true);
    writeat(c, rows[2], 15, "the diskette door is open", true);
    writeat(c, rows[3], 15, "a diskette is not in the drive", true);
    writeat(c, rows[4], 15, "you specified the wrong disk drive", true);
    return askexit(c, {rows[5], " to EXIT to system", false, rows[6], 25, lastlineend});
}

void mediaerrorscreen(console& c) {
    writeat(c, 8, 32, "DISK MEDIA ERROR", true);
    writeat(c, 14, 10, "possible problems are:", true);
    writeat(c, 17, 15, "the diskette is faulty (VERY likely)", true);
    writeat(c, 19, 15, "the diskette controller or diskete drive is faulty (NOT likely)", true);
    writeat(c, 21, 15, "in either case, the program cannot continue", true);
    writeat(c, 25, 30, "press any key to end", true);
    waitkey(c);
}

// Written where the cursor stands, over whatever the screen shows.
void dumpscreen(console& c, const scanstate& scan) {
    writetext(c, "error", true);
    writetext(c, "liner$ = ", false);
    writetext(c, scan.liner().str(), true);
    writetext(c, "check = ", false);
    writenumber(c, static_cast<int16>(scan.check), true);
    writetext(c, "writestring$ = ", false);
    writetext(c, scan.writestring().str(), true);
    waitkey(c);
}

void genericscreen(console& c, int code, int site) {
    writetext(c, "error #: ", false);
    writenumber(c, static_cast<int16>(code), true);
    writetext(c, "line: ", false);
    writenumber(c, static_cast<int16>(site), true);
    waitkey(c);
}
