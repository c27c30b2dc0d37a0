/*
 * Constant data that sets up the paragraph-numbering program: two pages of help text, the wording
 * and columns of its screens, and one record tying these to a rule and a table of failure sites.
 * Nothing here computes anything. The pieces build on one another in order, the help pages going
 * into screens and the address of screens into parnodescription. That record is the way out of
 * this file, as everything before it stands in an unnamed namespace.
 */
#include "parno/description.h"
#include "parno/numberrule.h"

namespace {

// The text makes promises that the numbering rule keeps, so the two must change together. Numbers
// start above 0 because edits() asks for parnum >= 1. Paragraph 32767 is the last to get a number:
// count() then wraps parnum to -32768, edits() turns false, and the rest is copied as it stands,
// which is the stop at 32768 told of here. The second member of a row says whether a line end
// follows its text; a third, left out here, takes its default.
const helpline page1[] = {
    {"", true},
    {"     PARNO is a useful adjunct to WORDSTAR.  It will sequentially number", true},
    {"recognized paragraphs beginning with whatever number you specify greater than 0", true},
    {"(default=1) and continuing to the end of your text file or until it reaches", true},
    {"paragraph number 32768 (whichever comes first).  PARNO defines a paragraph to be", false},
    {"a \"hard\" carriage return followed by 5 blank spaces, followed by a non-blank", true},
    {"character.", true},
    {"", true},
    {"     PARNO makes a copy of your original text file leaving all special codes,", false},
    {"spacing, etc the same except for the insertion of a paragraph number, a period,", true},
    {"and 2 blank spaces at the beginning of each paragraph.", true},
    {"", true},
    {"     PARNO will renumber previously numbered paragraphs.  This means that you", true},
    {"can rearrange the numbered paragraphs in your document, insert paragraphs, etc.", true},
    {"When you run PARNO again, you will get a document with sequentially numbered", true},
    {"paragraphs.", true},
    {"", true},
    {"     You will find PARNO to be a great time saver if you prepare documents that", true},
    {"require numbered paragraphs.  Numbered paragraphs are also useful as editing", true},
    {"aids for long documents because you can use WORDSTAR's \"search\" function to", true},
    {"move directly to the desired paragraph in your document.  When your document is", true},
    {"in final form, STRIPNO, the companion program to PARNO, can be used to remove", true},
    {"paragraph numbers.", true},
};

// Row 24 has no line end, so that the page does not scroll.
const helpline page2[] = {
    {"     PARNO will probably work with other wordprocessing programs in which", true},
    {"paragraphs end with the carriage return - linefeed sequence used by WORDSTAR.", true},
    {"This program is compatible with DOS versions 1.0 through 2.1.", true},
    {"", true},
    {"     WARNING!  You must exit WORDSTAR with the \"X\" rather than the \"R\" command", true},
    {"to use PARNO.  Exiting with the \"R\" command may lead to a system crash when you", false},
    {"try to reenter WORDSTAR.  (Not my bug -- it is in the WordStar/DOS interface.)", true},
    {"", true},
    {"     PARNO is free software.  You may copy it, give copies to anyone, and", true},
    {"change it as you wish.  If you pass on a changed copy, please say so in it,", true},
    {"so that its users know which version they have.  The program comes with no", true},
    {"warranty of any kind.  It never writes to your original file, but keep a copy", true},
    {"of every document you care about all the same.", true},
    {"", true},
    {"     No payment is asked for this program, now or later.  If it saves you time,", true},
    {"pass it on to others who write with WORDSTAR.", true},
    {"", true},
    {"questions, faults and changes:", false, true},
    {"see the README file that comes", false, true},
    {"with the program's source", true, true},
    {"", true},
    {"     Please keep these terms with every copy that you pass on.", true},
    {"", true},
    {"     WORDSTAR is a trademark of MicroPro International, Corp.", false},
};

// Designated initializers must keep the order in which the members are declared, and a member left
// out takes its default. The columns are fitted to the length of their texts, to stand about the
// middle of an 80-column row: the 48 characters of purpose run from column 16 to 63, the 7 of name
// from 37 to 43. A text of another length needs another column. Texts ending in a blank are left
// open for what completes them on the screen.
const screentexts screens = {
    .title =
        {
            .name = " PARNO ",
            .namecolumn = 37,
            .purpose = "a program to number paragraphs in WORDSTAR files",
            .purposecolumn = 16,
            .discardkeys = true,
            .pages = {{1, 1, page1}, {1, 1, page2}},
            .sites = {.page = {10000, 10000},
                      .keywait = {{15000, 15005, 15010}, {15000, 15005, 15010}}},
        },
    .input =
        {
            .nameprompt = "paragraphs you want numbered",
            .upcase = true,
            .namesdocument = true,
            .drivequestion = "On which disk drive will the program find ",
            .echocolumn = 56,
            .confirmation = "Do you really want the program to look for ",
            .silenttone = true,
        },
    .defaults =
        {
            .defaultline = "The program default is to write the numbered WORDSTAR file",
            .refuseskeybelowa = true,
            .extensionline = "The default extension for the numbered WORDSTAR file is ",
        },
    .completion =
        {
            .done = "numbering completed",
            .donecolumn = 31,
            .filelabel = "the numbered file is ",
        },
};

}  // namespace

// The header has to declare this extern, since a const at namespace scope is otherwise local to
// its file. The site members bear the names that the scanner and the writer hand to attempt, so a
// number tells which step failed: scandocument runs the rule under rulesoft (690) when the line
// end is a soft line feed and under rulehard (740) otherwise, while finish uses lastrecord (770)
// for writing the last record and for shortening the copy alike. The rule can be a plain function
// because its running number lives in the context's counts.
const description parnodescription = {
    .name = "parno",
    .numbering = true,
    .sites =
        {
            .startup = 0,
            .titlediscard = 235,
            .titlekey = 240,
            .filename = 250,
            .upcasename = 25000,
            .drivequestion = 280,
            .drivekey = 290,
            .confirmkey = 350,
            .driveaccepted = 390,
            .outputname = 400,
            .startnumber = 455,
            .opening = 490,
            .defaultsshown = 1660,
            .defaultsdrive = 1700,
            .defaultsext = 1750,
            .readrecord = 590,
            .linesearch = 640,
            .rulesoft = 690,
            .rulehard = 740,
            .lastrecord = 770,
            .finalkey = 900,
            .flushwrite = 920,
            .ruleremoval = 1060,
            .rulecount = 1070,
            .rulemove = 1100,
        },
    .handler =
        {
            .notfoundnamesfile = true,
            .notreadyrows = {8, 13, 16, 18, 20, 23, 25},
            .notreadylastlineend = false,
        },
    .rule = numberparagraph,
    .screens = &screens,
};
