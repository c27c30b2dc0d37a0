#include "stripno/unnumberrule.h"

#include "copy/rulesteps.h"

namespace {

constexpr std::string_view progresslabel = "unnumbering paragraph";

void unnumber(copycontext& c) {
    copycounts& r = c.counts;
    int digits = olddigits(c.scan);
    if (digits > 0) removeoldnumber(c, digits);
    if (r.unnumbered < 32767) ++r.unnumbered;
    attempt(c.route, c.sites.rulecount, [&] {
        // The count stays at 32767 rather than wrap: a six-space entry of 0 or below would
        // end or spoil the list that the completion screen shows.
        if (r.parcount < 32767) r.parcount = wrapadd(r.parcount, 1);
        showprogress(c, progresslabel, r.parcount);
    });
}

// A paragraph's whole step in a copy from the shell (no progress line to show, the copy's
// records gathered), where nothing in it can fail but the copy's writes: an old number is
// passed over, the line and its five blanks going on to the copy and liner going on after
// it. False, with nothing done, where the steps below are to take it.
bool unnumberquickly(copycontext& c) {
    scanstate& sc = c.scan;
    copycounts& r = c.counts;
    if (!sc.gathered || !roomyturn(sc)) return false;
    const int old = paragraphnumberafter(sc);
    if (old < 0) return false;
    const int from = sc.check + doc::indent + 1;
    if (old > 0) editgathering(c, from - 1, {}, from + old - 1);
    if (r.parcount < 32767) r.parcount = wrapadd(r.parcount, 1);
    if (r.unnumbered < 32767) ++r.unnumbered;
    sc.needmore = false;
    // The line goes on to writestring, or has gone on to the copy.
    if (old == 0) movelinequickly(c);
    return true;
}

// The steps one by one, each failing at its own site, and where a progress line shows them.
// Apart from the quick step, whose registers it would weigh on if inlined.
[[gnu::noinline]] void unnumberparagraphstepwise(copycontext& c) {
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

}  // namespace

void unnumberparagraph(copycontext& c) {
    // Only a copy without a progress line, its records gathered, takes the steps in one.
    if (c.progress == nullptr && unnumberquickly(c)) return;
    unnumberparagraphstepwise(c);
}
