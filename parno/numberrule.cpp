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

// A paragraph's whole step in a copy from the shell (no progress line to show, the copy's
// records gathered), where nothing in it can fail but the copy's writes: a number as long as
// the fifth blank and the old one is put in their place, which moves nothing; any other goes
// on to the copy after the line and four of the blanks, and liner goes on after the old one.
// False, with nothing done, where the steps below are to take it.
bool numberquickly(copycontext& c) {
    scanstate& sc = c.scan;
    copycounts& r = c.counts;
    if (!sc.gathered || numberingover(r) || !roomyturn(sc)) return false;
    const int old = paragraphnumberafter(sc);
    if (old < 0) return false;
    const int from = sc.check + doc::indent;
    const std::string_view t = numbers.of(r.parnum);
    const bool inplace = t.size() == static_cast<std::size_t>(old) + 1;
    if (inplace)
        sc.store.linerover(from, t);
    else
        editgathering(c, from - 1, t, from + old);
    r.parnum = wrapadd(r.parnum, 1);
    sc.needmore = false;
    // The line goes on to writestring, or has gone on to the copy with the number.
    if (inplace) movelinequickly(c);
    return true;
}

// The steps one by one, each failing at its own site, and where a progress line shows them.
void numberparagraphstepwise(copycontext& c) {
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

}  // namespace

void numberparagraph(copycontext& c) {
    // Only a copy without a progress line, its records gathered, takes the steps in one.
    if (c.progress == nullptr && numberquickly(c)) return;
    numberparagraphstepwise(c);
}
