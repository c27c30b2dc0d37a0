#include "parno/numberrule.h"

#include "copy/rulesteps.h"

namespace {

constexpr std::string_view progresslabel = "numbering paragraph";

// After paragraph 32767 parnum has wrapped to -32768: numbering has stopped, as the help
// text tells, and the rest of the document is copied as it stands.
bool numberingover(const copycounts& r) { return r.parnum < 1; }

// The text a paragraph number goes in as: a blank, the digits, a period and two blanks.
numbercounter numbers(".  ");

void number(copycontext& c) {
    copycounts& r = c.counts;
    scanstate& sc = c.scan;
    int digits = olddigits(sc);
    std::string_view t = numbers.of(r.parnum);
    // Where neither the cut of the old number nor the replace can fail, both in one move;
    // a retry of the count below puts the number in again, as after the two.
    bool placed = false;
    if (digits > 0) {
        int to = sc.check + doc::indent + 3 + digits;
        int grown = sc.liner().length() - (digits + 3) + static_cast<int>(t.size()) - 1;
        if (to <= sc.liner().length() && grown <= maxtextlength) {
            sc.liner().splice(sc.check + doc::indent, to, t);
            placed = true;
        } else {
            removeoldnumber(c, digits);
        }
    }
    bool first = true;
    attempt(c.route, c.sites.rulecount, [&] {
        // A retry puts in the number that parnum holds then, as it always has.
        if (!placed) sc.liner().replace(sc.check + doc::indent, first ? t : numbers.of(r.parnum));
        placed = false;
        first = false;
        bool last = r.parnum == 32767;
        r.parnum = wrapadd(r.parnum, 1);
        // The number the next paragraph would receive; after the last one it is 32768.
        showprogress(c, progresslabel, last ? 32768 : r.parnum);
    });
}

}  // namespace

void numberparagraph(copycontext& c) {
    copycounts& r = c.counts;
    if (!enoughtext(c.scan)) return;
    switch (indentafter(c.scan)) {
    case lineindent::sixblanks:
        if (!numberingover(r)) notesixblanks(r, r.parnum);
        break;
    case lineindent::paragraph:
        if (!numberingover(r)) number(c);
        break;
    case lineindent::none:
        break;
    }
    moveline(c);
}
