/*
 * Builds the screens that tests expect from the two programs by putting texts at 1-based rows and
 * columns. Every builder starts with an expectedscreen of its own and returns it, so calls share
 * no state. The description passed in serves only to tell parno from stripno, which picks the
 * wording and columns; screentextof then flattens a finished screen into one string.
 */
#include "tests/support/expectedscreens.h"

// Identity goes by address, not content: a copy of parnodescription, like any other description,
// gets stripno's screens.
bool isparno(const description& p) { return &p == &parnodescription; }

expectedscreen screenof(std::initializer_list<placed> texts) {
    expectedscreen e;
    for (const placed& p : texts) e.put(p.row, p.column, p.text);
    return e;
}

expectedscreen titlescreen(const description& p) {
    const bool parno = isparno(p);
    expectedscreen e;
    // The blanks around the name count towards its column: 7 characters from 37 end at 43, 9 from
    // 36 end at 44, so both centre on column 40.
    e.put(6, parno ? 37 : 36, parno ? " PARNO " : " STRIPNO ");
    e.put(10, parno ? 16 : 15,
          parno ? "a program to number paragraphs in WORDSTAR files"
                : "a program to unnumber paragraphs in WORDSTAR files");
    e.put(14, 20, "free software: copy it, share it and change it");
    e.put(15, 39, "no payment is asked");
    e.put(19, 34, "version 2.00");
    e.put(24, 26, "press \"?\" for documentation");
    e.put(25, 24, "press any other key to continue");
    return e;
}

expectedscreen namequestion(const description& p, const std::string& typed) {
    expectedscreen e;
    e.put(10, 10, "Enter the name of the WORDSTAR file whose");
    // The question's trailing blank keeps the answer apart, so typed begins at column 40 for parno
    // (10 + 30 characters) and at 42 for stripno.
    e.put(12, 10,
          std::string(isparno(p) ? "paragraphs you want numbered? " : "paragraphs you want unnumbered? ") +
              typed);
    return e;
}

expectedscreen completionscreen(const description& p, const std::string& outfile, const std::string& six) {
    const bool parno = isparno(p);
    expectedscreen e;
    // kindof knows this screen by "completed" on row 10, so a change of that word or row must be
    // made there too.
    e.put(10, parno ? 31 : 30, parno ? "numbering completed" : "unnumbering completed");
    e.put(15, 10, std::string(parno ? "the numbered file is " : "the unnumbered file is ") + outfile);
    // With no suspect paragraphs the warning is left out whole, its heading on row 19 included.
    if (!six.empty()) {
        e.put(19, 5, "possible erroneous six space paragraph(s)");
        e.put(20, 5, "before paragraph(s): " + six);
    }
    e.put(24, 25, "press any key to return to system");
    return e;
}

expectedscreen failurescreen(screenkind k, const description& p, const std::string& infile) {
    const bool parno = isparno(p);
    expectedscreen e;
    // Both helpers write into e by reference; the column comes with the heading because headings
    // differ in length.
    auto cannotcontinue = [&e](int column, const char* heading) {
        // The line end on row 25 has scrolled rows 1 to 24 up by one.
        e.put(7, column, heading);
        e.put(13, 6, "the program cannot continue and must be restarted with another disk");
        e.put(15, 3, "DON'T WORRY!!!!!  the original WORDSTAR file is still intact");
        e.put(25, 23, "press any key to return to system");
    };
    // The screens of a name that cannot be copied: two possible problems, and "E" to exit.
    auto twoproblems = [&e](int column, const std::string& heading, const char* first, const char* second) {
        e.put(8, column, heading);
        e.put(12, 10, "possible problems are:");
        e.put(15, 13, first);
        e.put(17, 13, second);
        e.put(21, 10, "press \"E\" to EXIT");
        e.put(25, 24, "press any other key to continue");
    };
    switch (k) {
    case screenkind::notfound:
        // Only parno's heading names the document: infile "A.DOC" gives "A.DOC" in quotes and then
        // NOT FOUND, from column 33 whatever the name's length. For stripno infile is ignored.
        twoproblems(33, parno ? "\"" + infile + "\" NOT FOUND" : "FILE NOT FOUND", "you simply mistyped the filename",
                    "you did not specify the correct disk drive");
        break;
    case screenkind::samefile:
        twoproblems(20, "THE COPY WOULD OVERWRITE THE WORDSTAR FILE", "the WORDSTAR file already has the extension PNX",
                    "you chose the drive and extension of the WORDSTAR file");
        break;
    case screenkind::copyinuse:
        twoproblems(22, "THE COPY IS IN USE BY ANOTHER PROGRAM", "another run is making a copy of the same name",
                    "you chose the drive and extension of a copy in use");
        break;
    case screenkind::diskfull: cannotcontinue(32, "DISK IS FULL"); break;
    case screenkind::toomanyfiles: cannotcontinue(23, "TOO MANY FILES ON THIS DISK"); break;
    case screenkind::writeprotected:
        e.put(8, 22, "YOU ARE USING A WRITE-PROTECTED DISK");
        e.put(14, 12, "replace the disk with another that is not write-protected");
        e.put(21, 10, "press \"E\" to EXIT to system");
        e.put(25, 24, "press any other key to continue");
        break;
    case screenkind::notready: {
        // stripno's last line end scrolls its heading one row up from where parno's stands.
        int up = parno ? 0 : 1;
        // The heading stands on row 8 for parno and row 7 for stripno; the rows below it are the
        // same for both.
        e.put(8 - up, 33, "DISK NOT READY");
        e.put(13, 10, "possible problems are:");
        e.put(16, 15, "the diskette door is open");
        e.put(18, 15, "a diskette is not in the drive");
        e.put(20, 15, "you specified the wrong disk drive");
        e.put(23, 10, "press \"E\" to EXIT to system");
        e.put(25, 25, "press any other key to continue");
        break;
    }
    case screenkind::mediaerror:
        e.put(7, 32, "DISK MEDIA ERROR");
        e.put(13, 10, "possible problems are:");
        e.put(16, 15, "the diskette is faulty (VERY likely)");
        e.put(18, 15, "the diskette controller or diskete drive is faulty (NOT likely)");
        e.put(20, 15, "in either case, the program cannot continue");
        e.put(25, 30, "press any key to end");
        break;
    // Any other kind, generic included, fails the running test without stopping it, and the caller
    // gets a screen with no text put on it.
    default: ADD_FAILURE() << "no failure screen for " << screenkindname(k);
    }
    return e;
}

std::string screentextof(const expectedscreen& e) {
    std::string s;
    for (std::size_t i = 0; i < e.rows.size(); ++i) {
        std::string row = e.rows[i];
        while (!row.empty() && row.back() == ' ') row.pop_back();
        // The line end goes before every row but the first, so 25 rows give 24 line ends and none
        // at the end. Blank rows stay as empty lines, which keeps row numbers countable in the
        // result.
        if (i > 0) s += '\n';
        s += row;
    }
    return s;
}
