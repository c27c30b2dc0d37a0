#include "common/scanner.h"

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/attempt.h"

namespace {

// The offset of the first byte that is a or b, n when there is none. Lines are short, so
// one pass for both characters, sixteen bytes at a time, beats a library search for each;
// the last sixteen bytes are looked at in one piece, overlapping what went before.
std::size_t firstofeither(const char* p, std::size_t n, char a, char b) {
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i wanta = _mm_set1_epi8(a);
        const __m128i wantb = _mm_set1_epi8(b);
        auto hitsat = [&](std::size_t i) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chunk, wanta), _mm_cmpeq_epi8(chunk, wantb));
            return static_cast<unsigned>(_mm_movemask_epi8(hits));
        };
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16)
            if (unsigned mask = hitsat(i)) return i + static_cast<std::size_t>(std::countr_zero(mask));
        if (i == n) return n;
        unsigned mask = hitsat(n - 16);
        return mask ? n - 16 + static_cast<std::size_t>(std::countr_zero(mask)) : n;
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == a || p[i] == b) return i;
    return n;
}

// Whether the record holds character 26 or 0 anywhere: only whether, not where, so the
// comparisons are gathered and looked at once.
bool holdsend(const char* r, std::size_t n) {
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i eof = _mm_set1_epi8(26);
        const __m128i zero = _mm_setzero_si128();
        __m128i seen = zero;
        auto look = [&](std::size_t i) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i));
            seen = _mm_or_si128(seen, _mm_or_si128(_mm_cmpeq_epi8(chunk, eof),
                                                   _mm_cmpeq_epi8(chunk, zero)));
        };
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) look(i);
        if (i < n) look(n - 16);
        return _mm_movemask_epi8(seen) != 0;
    }
#endif
    return firstofeither(r, n, 26, 0) < n;
}

// Six records, or fewer when one of them holds an end character. Each record's text, all
// 255 characters of it, is appended from the record buffer as it stands (what recordtext
// gives, without making a text of it first).
void fillliner(session& s) {
    scanstate& sc = s.run.scan;
    for (int n = 1; n <= fillrecords; ++n) {
        attempt(s, s.info.sites.readrecord, [&] { readnext(s.files, 1); });
        const auto& buffer = s.files.files[1].record;
        const auto* r = reinterpret_cast<const char*>(buffer.data());
        sc.liner.append(r, static_cast<int>(buffer.size()));
        if (holdsend(r, buffer.size())) {
            sc.atend = true;
            return;
        }
    }
}

// The position of the first line end of either kind, 0 when there is none.
int firstlineend(const textbuffer& b, bool& soft) {
    auto n = static_cast<std::size_t>(b.length());
    std::size_t at = firstofeither(b.data(), n, static_cast<char>(linefeed),
                                   static_cast<char>(softlinefeed));
    if (at == n) return 0;
    soft = static_cast<unsigned char>(b.data()[at]) == softlinefeed;
    return static_cast<int>(at) + 1;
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
