#include "stripno/unnumberrule.h"

#include "copy/rulesteps.h"

namespace {

// Nothing in place of a paragraph's old number.
struct unnumbering {
    static constexpr std::string_view label = "unnumbering paragraph";
    copycounts& r;
    static bool edits() { return true; }
    int16 noted() const { return r.parcount; }
    static std::string_view replacement() { return {}; }
    int count() const {
        // The count stays at 32767 rather than wrap: a six-space entry of 0 or below would
        // end or spoil the list that the completion screen shows.
        if (r.parcount < 32767) r.parcount = wrapadd(r.parcount, 1);
        if (r.unnumbered < 32767) ++r.unnumbered;
        return r.parcount;
    }
};

}  // namespace

void unnumberparagraph(copycontext& c) {
    unnumbering rule{c.counts};
    paragraphstep(c, rule);
}
