// Failure site numbers: each step that can fail carries one, and the failure handler shows
// it on its generic screen. Both programs fill this table with their own numbers.
#pragma once

struct sitetable {
    int startup;          // start-up, screen set-up, title screen: 0
    int titlediscard;     // discarding keys before the title key wait (parno only)
    int titlekey;         // title key wait and call of the help pages
    int filename;         // file name question
    int upcasename;       // upcase of the typed name or a drive key (parno only)
    int drivequestion;    // drive question
    int drivekey;         // drive key, echo and confirmation line
    int confirmkey;       // confirmation key loop
    int driveaccepted;    // drive accepted
    int outputname;       // output name derived
    int startnumber;      // starting number question (parno) / counter, and defaults offer
    int opening;          // defaults key, output defaults dialog called, opening of both files
    int defaultsshown;    // output defaults dialog: the defaults
    int defaultsdrive;    // output defaults dialog: the output drive
    int defaultsext;      // output defaults dialog: the extension
    int readrecord;       // reading records into liner
    int linesearch;       // line-end search; text without a line end moved on
    int rulesoft;         // rule called at a soft line feed
    int rulehard;         // rule called at a line feed
    int lastrecord;       // last record written, tune and completion screen
    int finalkey;         // final key wait and end
    int flushwrite;       // the copy writer's flush and edit
    int ruleremoval;      // rule: period test and removal (code 5 here is repaired)
    int rulecount;        // rule: insertion, count and progress line
    int rulemove;         // rule: move into writestring (any failure here gets the dump)
};
