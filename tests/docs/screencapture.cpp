// Prints the screens of a whole run of parno (or of the program named) on the simulated
// PC, as the README shows them:  screencapture [parno|stripno]
#include <cstdio>
#include <string>

#include "tests/support/screencaptures.h"
#include "tests/support/transform.h"

int main(int argc, char** argv) {
    std::string which = argc > 1 ? argv[1] : "parno";
    if (which != "parno" && which != "stripno") {
        std::fprintf(stderr, "usage: screencapture [parno|stripno]\n");
        return 2;
    }
    std::fputs(runcaptures(which == "parno" ? numberingprogram() : unnumberingprogram()).c_str(), stdout);
    return 0;
}
