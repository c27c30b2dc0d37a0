// The texts, positions and flags of one program's dialogs and screens: the title screen
// with its help pages, the input file dialog, the output defaults dialog, the completion.
// Data only: nothing here is called, so nothing leaves it.
#pragma once

#include <span>

// One written text of a help page, written in pieces around its double quotes.
struct helpline {
    const char* text;
    bool lineend;
    bool tab = false;  // reached by moving to the contact column first
};

// A help page: where the cursor is placed before its first text, and its texts in order.
struct helppage {
    int row;
    int column;
    std::span<const helpline> lines;
};

// Failure sites of the help pages: the writing of each page, and for each page's
// "press any key" the prompt, the discarding of earlier keys and the wait with the clearing.
struct helpsites {
    int page[2];
    int keywait[2][3];
};

struct titletexts {
    const char* name;  // row 6
    int namecolumn;
    const char* purpose;  // row 10
    int purposecolumn;
    bool discardkeys;  // keys typed before the title key wait are discarded first
    helppage pages[2];
    helpsites sites;
};

struct inputtexts {
    const char* nameprompt;     // the file name question's prompt on row 12
    bool upcase;                // the typed name and the drive keys in upper case
    bool namesdocument;         // the drive question and the confirmation name the document
    const char* drivequestion;  // on row 18 from column 10
    int echocolumn;             // the drive key's echo; after the name when namesdocument
    const char* confirmation;   // the confirmation line's first text on row 25
    bool silenttone;            // an accepted drive holds the speaker for 25 ticks
};

struct defaultstexts {
    const char* defaultline;    // row 5
    bool refuseskeybelowa;      // a drive key below "A" beeps (else the document's drive)
    const char* extensionline;  // row 17, followed by the default extension in quotes
};

struct completiontexts {
    const char* done;  // row 10
    int donecolumn;
    const char* filelabel;  // row 15, column 10, before the output name
};

struct screentexts {
    titletexts title;
    inputtexts input;
    defaultstexts defaults;
    completiontexts completion;
};
