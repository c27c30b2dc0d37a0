#include "copy/rulesteps.h"


namespace {

constexpr int missing = -1;

// The k-th character after the line end at check, missing beyond the end of liner.
int after(const scanstate& sc, int k) {
    int pos = sc.check + k;
    return pos <= sc.liner().length() ? static_cast<int>(sc.liner().at(pos)) : missing;
}

bool isdecimal(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// indentafter where fewer than seven characters follow the line end: those beyond the end
// of liner are none of the characters looked for.
lineindent indentnearend(const scanstate& sc) {
    for (int k = 1; k <= doc::indent; ++k)
        if (after(sc, k) != ' ') return lineindent::none;
    int sixth = after(sc, doc::indent + 1);
    if (sixth == ' ') return after(sc, doc::indent + 2) == ' ' ? lineindent::none : lineindent::sixblanks;
    if (sixth == doc::linefeed || sixth == doc::carriagereturn) return lineindent::none;
    return lineindent::paragraph;
}

int olddigits(const scanstate& sc) {
    // A longer run of digits is no number of ours, and looking at one more digit than the
    // longest number keeps the scan inside the 18 characters the lookahead holds; at the
    // end of the input the scan stops where liner ends.
    if (sc.liner().length() - sc.check >= doc::indent + 2 + maxolddigits)
        return olddigitsat(sc.liner().data() + sc.check + doc::indent);  // all inside liner
    int d = 0;
    while (d <= maxolddigits && isdecimal(after(sc, doc::indent + 1 + d))) ++d;
    if (d == 0 || d > maxolddigits) return 0;
    int period = after(sc, doc::indent + 1 + d);
    return period == doc::period || period == doc::softperiod ? d : 0;
}

void removeoldnumber(copycontext& c, int digits) {
    scanstate& sc = c.scan;
    int from = sc.check + doc::indent + 1;
    int to = from + digits + 2;
    for (;;) {
        try {
            if (to > sc.liner().length()) throw failure{err::illegalcall};
            sc.liner().cut(from, to);
            return;
        } catch (const failure& f) {
            if (f.code == err::illegalcall) {
                sc.liner().append("    ");
                sc.liner().cut(from, to);
                return;
            }
            c.route.fail(f.code, c.sites.ruleremoval);
        }
    }
}

void notesixblanks(copycounts& r, int16 value) {
    if (r.sixnext > sixlistsize) return;
    r.sixlist[static_cast<std::size_t>(r.sixnext)] = value;
    ++r.sixnext;
}
