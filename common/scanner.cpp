#include "common/scanner.h"

#include <cstring>

#include "common/attempt.h"

namespace {

bool holdsend(const text& r) {
    return std::memchr(r.data(), 26, r.size()) != nullptr ||
           std::memchr(r.data(), 0, r.size()) != nullptr;
}

// Six records, or fewer when one of them holds an end character.
void fillliner(session& s) {
    scanstate& sc = s.run.scan;
    for (int n = 1; n <= fillrecords; ++n) {
        text r;
        attempt(s, s.info.sites.readrecord, [&] {
            readnext(s.files, 1);
            r = recordtext(s.files, 1);
        });
        sc.liner.append(r);
        if (holdsend(r)) {
            sc.atend = true;
            return;
        }
    }
}

// The position of the first line end of either kind, 0 when there is none.
int firstlineend(const textbuffer& b, bool& soft) {
    const char* p = b.data();
    auto n = static_cast<std::size_t>(b.length());
    const void* hard = std::memchr(p, static_cast<int>(linefeed), n);
    std::size_t before = hard ? static_cast<std::size_t>(static_cast<const char*>(hard) - p) : n;
    const void* light = std::memchr(p, static_cast<int>(softlinefeed), before);
    soft = light != nullptr;
    if (light) return static_cast<int>(static_cast<const char*>(light) - p) + 1;
    return hard ? static_cast<int>(before) + 1 : 0;
}

}  // namespace

void flushrecords(session& s) {
    scanstate& sc = s.run.scan;
    while (sc.writestring.length() >= recordlength) {
        sc.record.assign(sc.writestring.data(), recordlength);
        attempt(s, s.info.sites.flushwrite, [&] {
            setrecord(s.files, 2, sc.record);
            writenext(s.files, 2);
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
