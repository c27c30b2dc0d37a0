#include "copy/scanner.h"

#include <string_view>

#include "copy/charsearch.h"
#include "copy/rulesteps.h"
#include "copy/writeout.h"

namespace {

// The records that the blocks read ahead hold whole, up to most of them and up to the
// first that holds an end character (then ended): taken as read and appended at once.
// How many.
int fillfromahead(copycontext& c, int most, bool& ended) {
    scanstate& sc = c.scan;
    std::string_view held = c.files.heldahead(recordfile::document, most);
    if (held.empty()) return 0;
    int count = static_cast<int>(held.size() / doc::recordlength);
    // All of them copied on to liner while looked through; those after the first that
    // holds an end character taken off again.
    char* to = sc.liner().extend(count * doc::recordlength);
    if (copyholdingend(to, held.data(), held.size())) {
        for (int i = 0; i < count; ++i) {
            if (holdsendcharacter(held.data() + i * doc::recordlength, doc::recordlength)) {
                sc.liner().trim((count - i - 1) * doc::recordlength);
                count = i + 1;
                ended = true;
                break;
            }
        }
    }
    c.files.takeahead(recordfile::document, count);
    return count;
}

// Six records, or fewer when one of them holds an end character.
void fillliner(copycontext& c) {
    scanstate& sc = c.scan;
    for (int n = 1; n <= fillrecords; ++n) {
        bool ended = false;
        if (int taken = fillfromahead(c, fillrecords - n + 1, ended)) {
            if (ended) {
                sc.atend = true;
                return;
            }
            n += taken - 1;
            continue;
        }
        std::string_view r;
        attempt(c.route, c.sites.readrecord, [&] {
            c.files.readnext(recordfile::document);
            r = c.files.recordview(recordfile::document);
        });
        if (copyholdingend(sc.liner().extend(static_cast<int>(r.size())), r.data(), r.size())) {
            sc.atend = true;
            return;
        }
    }
}

}  // namespace

void scandocument(copycontext& c, paragraphrule rule) {
    scanstate& sc = c.scan;
    for (;;) {
        fillliner(c);
        for (;;) {
            // The lines whose line ends are plain go on to writestring together; the search
            // stops at the first line end that the rule is to see.
            const char* p = sc.liner().data();
            const char* end = p + sc.liner().length();
            const std::ptrdiff_t room = maxtextlength - sc.writestring().length();
            lineturn turn = findlineturn(p, end, p + room, lookaheadlength);
            const char* from = turn.linestart;
            const char* at = turn.at;
            bool soft = at != nullptr && static_cast<unsigned char>(*at) == doc::softlinefeed;
            int check = at == nullptr ? 0 : static_cast<int>(at - from) + 1;
            if (from != p) {
                sc.liner().movefront(static_cast<int>(from - p));
                if (sc.writestring().length() >= c.out.flushlength()) c.out.flush(c);
            }
            if (at == nullptr) {
                attempt(c.route, c.sites.linesearch, [&] {
                    sc.liner().movefront(sc.liner().length());
                    c.out.flush(c);
                });
                if (!sc.atend) break;
                c.out.finish(c);
                return;
            }
            sc.check = check;
            if (plainlineend(sc)) {
                // Only when writestring could take no more of the run: what either rule
                // would do with the line, its move failing there.
                sc.needmore = false;
                moveline(c);
                continue;
            }
            attempt(c.route, soft ? c.sites.rulesoft : c.sites.rulehard, [&] { rule(c); });
            if (sc.needmore) break;
        }
    }
}
