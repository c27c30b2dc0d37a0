#include "stripno/unnumberrule.h"

#include "copy/rulesteps.h"

namespace {

constexpr std::string_view progresslabel = "unnumbering paragraph";

void unnumber(copycontext& c) {
    copycounts& r = c.counts;
    int digits = olddigits(c.scan);
    if (digits > 0) removeoldnumber(c, digits);
    attempt(c.route, c.sites.rulecount, [&] {
        // The count stays at 32767 rather than wrap: a six-space entry of 0 or below would
        // end or spoil the list that the completion screen shows.
        if (r.parcount < 32767) r.parcount = wrapadd(r.parcount, 1);
        showprogress(c, progresslabel, r.parcount);
    });
}

}  // namespace

void unnumberparagraph(copycontext& c) {
    copycounts& r = c.counts;
    if (!enoughtext(c.scan)) return;
    switch (indentafter(c.scan)) {
    case lineindent::sixblanks:
        notesixblanks(r, r.parcount);
        break;
    case lineindent::paragraph:
        unnumber(c);
        break;
    case lineindent::none:
        break;
    }
    moveline(c);
}
