#include "parno/numberrule.h"

#include "copy/rulesteps.h"

namespace {

constexpr std::string_view progresslabel = "numbering paragraph";

// After paragraph 32767 parnum has wrapped to -32768: numbering has stopped, as the help
// text tells, and the rest of the document is copied as it stands.
bool numberingover(const copycounts& r) { return r.parnum < 1; }

void number(copycontext& c) {
    copycounts& r = c.counts;
    scanstate& sc = c.scan;
    int digits = olddigits(sc);
    if (digits > 0) removeoldnumber(c, digits);
    attempt(c.route, c.sites.rulecount, [&] {
        sc.liner().replace(sc.check + doc::indent, numberchars(r.parnum, ".  ").view());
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
