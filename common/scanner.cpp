#include "common/scanner.h"

#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/attempt.h"

namespace {

bool holdsend(std::string_view r) {
    return std::memchr(r.data(), 26, r.size()) != nullptr ||
           std::memchr(r.data(), 0, r.size()) != nullptr;
}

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
        if (holdsend(r)) {
            sc.atend = true;
            return;
        }
    }
}

// The first character 10 or 138 from p on, before end; nullptr when there is none. Both
// kinds are looked for in one pass: a search for the hard line end alone would run over
// every soft line of a paragraph again for each of them.
const char* findlineend(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i hard = _mm_set1_epi8(static_cast<char>(linefeed));
    const __m128i light = _mm_set1_epi8(static_cast<char>(softlinefeed));
    for (; end - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, hard), _mm_cmpeq_epi8(v, light)));
        if (m != 0) return p + __builtin_ctz(static_cast<unsigned>(m));
    }
#endif
    for (; p < end; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c == linefeed || c == softlinefeed) return p;
    }
    return nullptr;
}

// The position of the first line end of either kind, 0 when there is none.
int firstlineend(const textbuffer& b, bool& soft) {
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
            setrecord(s.files, 2, std::string_view(sc.writestring.data(), recordlength));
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
