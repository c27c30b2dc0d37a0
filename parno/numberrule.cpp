#include "parno/numberrule.h"

#include "copy/rulesteps.h"

namespace {

// Each paragraph's number, its period and two blanks in place of its old number. After
// paragraph 32767 parnum has wrapped to -32768: numbering has stopped, as the help text
// tells, and the rest of the document is copied as it stands.
struct numbering {
    static constexpr std::string_view label = "numbering paragraph";
    copycounts& r;
    bool edits() const { return r.parnum >= 1; }
    int16 noted() const { return r.parnum; }
    // The number's text without its blank, which the fifth blank stands for. Inline: it
    // runs for every paragraph.
    [[gnu::always_inline]] std::string_view replacement() const {
        const std::string_view t = r.numbers.of(r.parnum);
        return {t.data() + 1, t.size() - 1};
    }
    // The number the next paragraph would receive; after the last one it is 32768.
    int count() const {
        const bool last = r.parnum == 32767;
        r.parnum = wrapadd(r.parnum, 1);
        return last ? 32768 : r.parnum;
    }
};

}  // namespace

void numberparagraph(copycontext& c) {
    numbering rule{c.counts};
    paragraphstep(c, rule);
}
