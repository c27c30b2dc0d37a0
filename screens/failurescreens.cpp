#include "screens/failurescreens.h"

#include <cstring>

#include "base/copyname.h"
#include "console/placedtext.h"
#include "screens/namefit.h"
#include "screens/screentexts.h"

namespace {

// The block of a failure screen that lets the user leave: "press "E" to EXIT..." on its
// row from column 10, then "press any other key to continue" on a row of its own.
struct exitblock {
    int row;
    const char* tail;  // what follows "press "E"", as " to EXIT"
    bool taillineend;
    int otherrow;
    int othercolumn;
    bool otherlineend;
};

// Writes the block and waits for a key: true when the key is E or e.
bool askexit(console& c, const exitblock& b) {
    placecursor(c, b.row, 10);
    writepieces(c, text("press \"E\"") + b.tail, b.taillineend);
    writeat(c, b.otherrow, b.othercolumn, "press any other key to continue", b.otherlineend);
    text key = waitkey(c);
    return key == "E" || key == "e";
}

constexpr exitblock leaveorgoon{21, " to EXIT", true, 25, 24, false};

void writeproblems(console& c) { writeat(c, 12, 10, "possible problems are:", true); }

}  // namespace

// The extern declarations in the header give these constants external linkage; const alone would
// keep them private to this source.
const problemscreen notfound{
    33, "FILE NOT FOUND",
    {"you simply mistyped the filename", "you did not specify the correct disk drive"}};
// Must stay below notfound: objects in one source are initialised in order of definition, and the
// causes are taken from it. The heading's leading blank parts it from the quoted name.
const problemscreen notfoundnamed{33, " NOT FOUND", {notfound.causes[0], notfound.causes[1]}};
// In the manner of the not-found screen, as the next.
const problemscreen samefile{
    20, "THE COPY WOULD OVERWRITE THE WORDSTAR FILE",
    {text("the WORDSTAR file already has the extension ") + copyextension,
     "you chose the drive and extension of the WORDSTAR file"}};
// The heading's 37 characters start in column (81 - 37) / 2 = 22, which centres them in 80
// columns; another wording needs another column.
const problemscreen copyinuse{
    22, "THE COPY IS IN USE BY ANOTHER PROGRAM",
    {"another run is making a copy of the same name", "you chose the drive and extension of a copy in use"}};

bool showproblems(console& c, const problemscreen& s, const text* name) {
    clearscreen(c);
    placecursor(c, 8, s.headingcolumn);
    beep(c);
    if (name != nullptr) {
        // The quoted name and the heading after it stay on row 8.
        int room = screencolumns + 1 - s.headingcolumn - 2 - static_cast<int>(std::strlen(s.heading));
        writequoted(c, fitname(*name, room), nolineend);
    }
    writetext(c, s.heading, thenlineend);
    writeproblems(c);
    writeat(c, 15, 13, s.causes[0], thenlineend);
    writeat(c, 17, 13, s.causes[1], thenlineend);
    return askexit(c, leaveorgoon);
}

void cannotcontinuescreen(console& c, int headingcolumn, const text& heading) {
    writeat(c, 8, headingcolumn, heading, thenlineend);
    writeat(c, 14, 6, "the program cannot continue and must be restarted with another disk", thenlineend);
    writeat(c, 16, 3, "DON'T WORRY!!!!!  the original WORDSTAR file is still intact", thenlineend);
    writeat(c, 25, 23, "press any key to return to system", thenlineend);
    waitkey(c);
}

bool writeprotectedscreen(console& c) {
    writeat(c, 8, 22, "YOU ARE USING A WRITE-PROTECTED DISK", thenlineend);
    writeat(c, 14, 12, "replace the disk with another that is not write-protected", thenlineend);
    return askexit(c, {21, " to EXIT to system", true, 25, 24, false});
}

// rows holds, in order, the heading, the "possible problems" line, the three causes and the two
// rows handed to askexit; stripno gives 8, 14, 17, 19, 21, 24 and 25. The reference to an array of
// seven makes the compiler refuse a list of another length.
bool notreadyscreen(console& c, const int (&rows)[7], bool lastlineend) {
    writeat(c, rows[0], 33, "DISK NOT READY", thenlineend);
    writeat(c, rows[1], 10, "possible problems are:", thenlineend);
    writeat(c, rows[2], 15, "the diskette door is open", thenlineend);
    writeat(c, rows[3], 15, "a diskette is not in the drive", thenlineend);
    writeat(c, rows[4], 15, "you specified the wrong disk drive", thenlineend);
    return askexit(c, {rows[5], " to EXIT to system", false, rows[6], 25, lastlineend});
}

void mediaerrorscreen(console& c) {
    writeat(c, 8, 32, "DISK MEDIA ERROR", thenlineend);
    writeat(c, 14, 10, "possible problems are:", thenlineend);
    writeat(c, 17, 15, "the diskette is faulty (VERY likely)", thenlineend);
    writeat(c, 19, 15, "the diskette controller or diskete drive is faulty (NOT likely)", thenlineend);
    writeat(c, 21, 15, "in either case, the program cannot continue", thenlineend);
    writeat(c, 25, 30, "press any key to end", thenlineend);
    waitkey(c);
}

// Written where the cursor stands, over whatever the screen shows.
void dumpscreen(console& c, const scanstate& scan) {
    writetext(c, "error", thenlineend);
    writetext(c, "liner$ = ", nolineend);
    writetext(c, scan.liner().str(), thenlineend);
    writetext(c, "check = ", nolineend);
    writenumber(c, static_cast<int16>(scan.check), thenlineend);
    writetext(c, "writestring$ = ", nolineend);
    writetext(c, scan.writestring().str(), thenlineend);
    waitkey(c);
}

void genericscreen(console& c, int code, int site) {
    writetext(c, "error #: ", nolineend);
    writenumber(c, static_cast<int16>(code), thenlineend);
    writetext(c, "line: ", nolineend);
    // Sites are shown as 16-bit numbers, up to 32767; stripno's highest is 10340.
    writenumber(c, static_cast<int16>(site), thenlineend);
    waitkey(c);
}
