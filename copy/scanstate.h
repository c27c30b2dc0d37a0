// The scanning state of one run, shared by the scanner and the paragraph rule, and the
// sizes the scanner reads and looks ahead by.
#pragma once

#include "base/docformat.h"
#include "copy/scanstore.h"

struct scanstate {
    scanstore store;  // writestring, then liner
    // Read and not yet scanned; the rule takes lines off its front.
    linerview<scanstore> liner() { return linerview<scanstore>(store); }
    linerview<const scanstore> liner() const { return linerview<const scanstore>(store); }
    // Scanned, waiting to be written.
    writestringview<scanstore> writestring() { return writestringview<scanstore>(store); }
    writestringview<const scanstore> writestring() const {
        return writestringview<const scanstore>(store);
    }
    int check = 0;          // position in liner of the line end handed to the rule
    bool atend = false;     // a record holding character 26 or 0 has been read
    bool needmore = false;  // the rule wants more text after check

    // As new, for the next document, keeping the room the store has grown to.
    void restart() {
        store.clear();
        check = 0;
        atend = false;
        needmore = false;
    }
};

constexpr int fillrecords = 6;       // records read in one fill
constexpr int lookaheadlength = 18;  // characters a rule wants after a line end
