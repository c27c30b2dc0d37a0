#include "copy/scanner.h"

#include <string_view>

#include "base/vectors.h"
#include "copy/rulesteps.h"
#include "copy/writeout.h"

namespace {

// Six records, or fewer when one of them holds an end character: as many at a time as the
// blocks read ahead hold whole, all copied on to liner while looked through, and those
// after the first that holds an end character taken off again.
void fillliner(copycontext& c) {
    scanstate& sc = c.scan;
    for (int n = 0; n < fillrecords;) {
        std::string_view read;
        attempt(c.route, c.sites.readrecord,
                [&] { read = c.files.readnext(recordfile::document, fillrecords - n); });
        int count = static_cast<int>(read.size() / doc::recordlength);
        if (copyholdingend(sc.liner().extend(static_cast<int>(read.size())), read.data(), read.size())) {
            for (int i = 0; i < count; ++i) {
                if (holdsendcharacter(read.data() + i * doc::recordlength, doc::recordlength)) {
                    sc.liner().trim((count - i - 1) * doc::recordlength);
                    break;
                }
            }
            sc.atend = true;
            return;
        }
        n += count;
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
