#include "stripno/unnumberrule.h"

#include "run/attempt.h"
#include "copy/rulesteps.h"

namespace {

constexpr std::string_view progresslabel = "unnumbering paragraph";

void unnumber(session& s) {
    runstate& r = s.run;
    int digits = olddigits(r.scan);
    if (digits > 0) removeoldnumber(s, digits);
    attempt(s, s.info.sites.rulecount, [&] {
        // The count stays at 32767 rather than wrap: a six-space entry of 0 or below would
        // end or spoil the list that the completion screen shows.
        if (r.parcount < 32767) r.parcount = wrapadd(r.parcount, 1);
        showprogress(s.con, progresslabel, r.parcount);
    });
}

}  // namespace

void unnumberparagraph(session& s) {
    runstate& r = s.run;
    if (!enoughtext(r.scan)) return;
    switch (indentafter(r.scan)) {
    case lineindent::sixblanks:
        notesixblanks(r, r.parcount);
        break;
    case lineindent::paragraph:
        unnumber(s);
        break;
    case lineindent::none:
        break;
    }
    moveline(s);
}
