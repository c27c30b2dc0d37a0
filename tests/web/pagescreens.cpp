// Prints one of the programs' expected screens, as the other tests hold the programs to
// them, for the browser tests to compare the page's terminal with:
//   pagescreens parno|stripno title | question TYPED | completion COPY SIX | FAILURE
// where FAILURE is writeprotected, diskfull or toomanyfiles: the 25 rows of text (trailing
// blanks dropped), a form feed line, then the 25 rows of attributes ('.' normal, 'R'
// reverse).
#include <cstdio>
#include <string>

#include "tests/support/expectedscreens.h"

int main(int argc, char** argv) {
    std::string which = argc > 2 ? argv[2] : "";
    std::string program = argc > 1 ? argv[1] : "";
    if (program != "parno" && program != "stripno") which.clear();
    const description& p = program == "parno" ? parnodescription : stripnodescription;
    expectedscreen e;
    if (which == "title" && argc == 3) {
        e = titlescreen(p);
    } else if (which == "question" && argc == 4) {
        e = namequestion(p, argv[3]);
    } else if (which == "completion" && argc == 5) {
        e = completionscreen(p, argv[3], argv[4]);
    } else if (which == "writeprotected" && argc == 3) {
        e = failurescreen(screenkind::writeprotected, p);
    } else if (which == "diskfull" && argc == 3) {
        e = failurescreen(screenkind::diskfull, p);
    } else if (which == "toomanyfiles" && argc == 3) {
        e = failurescreen(screenkind::toomanyfiles, p);
    } else {
        std::fprintf(stderr, "usage: pagescreens parno|stripno title | question TYPED | "
                             "completion COPY SIX | writeprotected | diskfull | toomanyfiles\n");
        return 2;
    }
    std::string attrs;
    for (const std::string& row : e.attrs) attrs += (attrs.empty() ? "" : "\n") + row;
    std::fputs((screentextof(e) + "\n\f\n" + attrs).c_str(), stdout);
    return 0;
}
