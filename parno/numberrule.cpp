#include "parno/numberrule.h"

#include "run/attempt.h"
#include "copy/rulesteps.h"

namespace {

constexpr std::string_view progresslabel = "numbering paragraph";

// After paragraph 32767 parnum has wrapped to -32768: numbering has stopped, as the help
// text tells, and the rest of the document is copied as it stands.
bool numberingover(const runstate& r) { return r.parnum < 1; }

// The text a paragraph number goes in as: a blank, the digits, a period and two blanks.
numbercounter numbers(".  ");

void number(session& s) {
    runstate& r = s.run;
    scanstate& sc = r.scan;
    int digits = olddigits(sc);
    std::string_view t = numbers.of(r.parnum);
    // Where neither the cut of the old number nor the replace can fail, both in one move;
    // a retry of the count below puts the number in again, as after the two.
    bool placed = false;
    if (digits > 0) {
        int to = sc.check + 8 + digits;
        int grown = sc.liner().length() - (digits + 3) + static_cast<int>(t.size()) - 1;
        if (to <= sc.liner().length() && grown <= maxtextlength) {
            sc.liner().splice(sc.check + 5, to, t);
            placed = true;
        } else {
            removeoldnumber(s, digits);
        }
    }
    bool first = true;
    attempt(s, s.info.sites.rulecount, [&] {
        // A retry puts in the number that parnum holds then, as it always has.
        if (!placed) sc.liner().replace(sc.check + 5, first ? t : numbers.of(r.parnum));
        placed = false;
        first = false;
        bool last = r.parnum == 32767;
        r.parnum = wrapadd(r.parnum, 1);
        // The number the next paragraph would receive; after the last one it is 32768.
        showprogress(s.con, progresslabel, last ? 32768 : r.parnum);
    });
}

}  // namespace

void numberparagraph(session& s) {
    runstate& r = s.run;
    if (!enoughtext(r.scan)) return;
    switch (indentafter(r.scan)) {
    case lineindent::sixblanks:
        if (!numberingover(r)) notesixblanks(r, r.parnum);
        break;
    case lineindent::paragraph:
        if (!numberingover(r)) number(s);
        break;
    case lineindent::none:
        break;
    }
    moveline(s);
}
