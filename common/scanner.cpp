#include "common/scanner.h"

#include <string_view>

#include "common/attempt.h"
#include "common/charsearch.h"

namespace {

// Six records, or fewer when one of them holds an end character.
void fillliner(session& s) {
    scanstate& sc = s.run.scan;
    for (int n = 1; n <= fillrecords; ++n) {
        std::string_view r;
        attempt(s, s.info.sites.readrecord, [&] {
            readnext(s.files, 1);
            r = recordview(s.files, 1);
        });
        sc.liner.append(r.data(), static_cast<int>(r.size()));
        if (holdsendcharacter(r.data(), r.size())) {
            sc.atend = true;
            return;
        }
    }
}

// The position of the first line end of either kind, 0 when there is none.
int firstlineend(const linertext& b, bool& soft) {
    const char* p = b.data();
    const char* at = findlineend(p, p + b.length());
    if (at == nullptr) return 0;
    soft = static_cast<unsigned char>(*at) == softlinefeed;
    return static_cast<int>(at - p) + 1;
}

}  // namespace

void flushrecords(session& s) {
    scanstate& sc = s.run.scan;
    while (sc.writestring.length() >= recordlength) {
        attempt(s, s.info.sites.flushwrite, [&] {
            writerecord(s.files, 2, sc.writestring.data());
        });
        sc.writestring.dropfront(recordlength);
    }
}

void writelastrecord(session& s) {
    scanstate& sc = s.run.scan;
    attempt(s, s.info.sites.lastrecord, [&] {
        setrecord(s.files, 2, sc.writestring.str());
        writenext(s.files, 2);
    });
}

void scandocument(session& s, paragraphrule rule) {
    scanstate& sc = s.run.scan;
    for (;;) {
        fillliner(s);
        for (;;) {
            bool soft = false;
            int at = firstlineend(sc.liner, soft);
            if (at == 0) {
                attempt(s, s.info.sites.linesearch, [&] {
                    sc.liner.movefront(sc.liner.length(), sc.writestring);
                    flushrecords(s);
                });
                if (!sc.atend) break;
                writelastrecord(s);
                return;
            }
            sc.check = at;
            attempt(s, soft ? s.info.sites.rulesoft : s.info.sites.rulehard, [&] { rule(s); });
            if (sc.needmore) break;
        }
    }
}
