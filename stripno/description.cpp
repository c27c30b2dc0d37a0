#include "stripno/description.h"
#include "stripno/unnumberrule.h"

namespace {

// The first text is written from row 3, column 5; rows 5 and 18 fill their rows.
const helpline page1[] = {
    {"STRIPNO is a useful adjunct to WORDSTAR.  It will remove paragraph numbers", true},
    {"from text files.  The program recognizes numbered paragraphs which fit the", true},
    {"following criteria:  a) the number must follow a \"hard\" carriage return followed", false},
    {"by 5 blank spaces.  b) the number itself must be less than 5 digits long and", true},
    {"followed by a period and 2 blank spaces and then a non-blank character.", true},
    {"", true},
    {"     In order for all paragraphs in a document to meet these rigid criteria, it", true},
    {"would probably be best to have them numbered with the PARNO program rather than", true},
    {"manually (in which case errors could be introduced).", true},
    {"", true},
    {"     STRIPNO will probably work with other wordprocessing programs in which", true},
    {"paragraphs end with the carriage return - linefeed sequence used by WORDSTAR.", true},
    {"This program is compatible with DOS versions 1.0 through 2.1.", true},
    {"", true},
    {"     WARNING!  You must exit WORDSTAR with the \"X\" rather than the \"R\" command", true},
    {"to use STRIPNO. Exiting with the \"R\" command may lead to a system crash when you", false},
    {"try to reenter WORDSTAR.  (Not my bug -- it  is in the WordStar/DOS interface.)", true},
};

// Written from row 5, column 1.
const helpline page2[] = {
    {"     STRIPNO is free software.  You may copy it, give copies to anyone, and", true},
    {"change it as you wish.  If you pass on a changed copy, please say so in it,", true},
    {"so that its users know which version they have.  The program comes with no", true},
    {"warranty of any kind.  It never writes to your original file, but keep a copy", true},
    {"of every document you care about all the same.", true},
    {"", true},
    {"", true},
    {"     No payment is asked for this program, now or later.  If it saves you time,", true},
    {"pass it on to others who write with WORDSTAR.", true},
    {"", true},
    {"questions, faults and changes:", false, true},
    {"see the README file that comes", false, true},
    {"with the program's source", true, true},
    {"", true},
    {"", true},
    {"     Wordstar is a trademark of MicroPro International, Corp.", true},
};

// Texts and columns belong together. The name, purpose and done texts are centred by (81 - length)
// / 2: 50 characters of purpose give column 15. The drive question fills columns 10 to 65, so its
// echo stands at 67 after one blank. The confirmation's 70 characters, the quoted drive's 3 and
// the 7 of " {Y/N}?" make exactly 80, and another length changes how row 25 scrolls. With upcase
// off, infile and a drive key keep their typed case, while askinputfile still puts outfile in
// upper case. Setting discardkeys or upcase would bring the sites titlediscard or upcasename into
// use, both 0 below.
const screentexts screens = {
    .title =
        {
            .name = " STRIPNO ",
            .namecolumn = 36,
            .purpose = "a program to unnumber paragraphs in WORDSTAR files",
            .purposecolumn = 15,
            .discardkeys = false,
            .pages = {{3, 5, page1}, {5, 1, page2}},
            .sites = {.page = {10000, 10160}, .keywait = {{10150, 10150, 10150}, {10330, 10330, 10340}}},
        },
    .input =
        {
            .nameprompt = "paragraphs you want unnumbered",
            .upcase = false,
            .namesdocument = false,
            .drivequestion = "On which drive will the program find this WORDSTAR file?",
            .echocolumn = 67,
            .confirmation = "Do you really want the program to look for the WORDSTAR file on drive ",
            .silenttone = false,
        },
    .defaults =
        {
            .defaultline = "The program default is to write the unnumbered WORDSTAR file",
            .refuseskeybelowa = false,
            .extensionline = "The default extension for the unnumbered WORDSTAR file is ",
        },
    .completion =
        {
            .done = "unnumbering completed",
            .donecolumn = 30,
            .filelabel = "the unnumbered file is ",
        },
};

}  // namespace

// stripno has no discarding before the title and no upcase of its own: those sites are 0.
const description stripnodescription = {
    .name = "stripno",
    .numbering = false,
    .sites =
        {
            .startup = 0,
            .titlediscard = 0,
            .titlekey = 240,
            .filename = 250,
            .upcasename = 0,
            .drivequestion = 280,
            .drivekey = 290,
            .confirmkey = 350,
            .driveaccepted = 390,
            .outputname = 400,
            .startnumber = 400,
            .opening = 480,
            .defaultsshown = 1650,
            .defaultsdrive = 1690,
            .defaultsext = 1740,
            .readrecord = 580,
            .linesearch = 630,
            .rulesoft = 680,
            .rulehard = 730,
            .lastrecord = 760,
            .finalkey = 890,
            .flushwrite = 910,
            .ruleremoval = 1050,
            .rulecount = 1060,
            .rulemove = 1090,
        },
    .handler =
        {
            .notfoundnamesfile = false,
            .notreadyrows = {8, 14, 17, 19, 21, 24, 25},
            .notreadylastlineend = true,
        },
    .rule = unnumberparagraph,
    .screens = &screens,
};
