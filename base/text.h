// Texts of 8-bit character codes (code page 437) and the signed 16-bit numbers of the
// programs, with the edge rules that every text operation keeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/failures.h"

// A text holds any of the 256 codes; positions are counted from 1, lengths are 0 to 32767.
using text = std::string;
using int16 = std::int16_t;

constexpr int maxtextlength = 32767;

text lefttext(const text& t, int n);                // n < 0 fails with 5
text midtext(const text& t, int start, int count);  // start < 1 or count < 0 fails with 5
int position(const text& s, const text& t);         // first position of s in t, 0 when absent
int code(const text& t);                            // code of the first character; empty fails with 5
text character(int n);                              // n outside 0..255 fails with 5
text join(const text& a, const text& b);            // longer than 32767 fails with 5

// The programs' own additions wrap silently from 32767 to -32768.
inline int16 wrapadd(int16 a, int b) {
    return static_cast<int16>(static_cast<std::uint16_t>(a + b));
}

// A number's characters, a minus sign or a blank and then the digits without leading zeros,
// and a short text after them, made without the heap: for the
// numbers that the progress line and the paragraph numbers show many thousand times.
// n runs from -32768 to 32768 (one past the last paragraph number); after is at most 8 long.
// "00" to "99", two characters a number: numberchars takes the digits off two at a time.
struct digitpairtable {
    char c[200];
    constexpr digitpairtable() : c() {
        for (int i = 0; i < 100; ++i) {
            c[2 * i] = static_cast<char>('0' + i / 10);
            c[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
inline constexpr digitpairtable digitpairs{};

class numberchars {
public:
    numberchars(int n, std::string_view after) {
        std::size_t room = after.size() < 8 ? after.size() : 8;
        for (std::size_t i = 0; i < room; ++i) chars[8 + i] = after[i];
        auto u = static_cast<unsigned>(n < 0 ? -n : n);
        char* p = chars + 8;
        while (u >= 100) {
            unsigned pair = u % 100;
            u /= 100;
            p -= 2;
            p[0] = digitpairs.c[2 * pair];
            p[1] = digitpairs.c[2 * pair + 1];
        }
        if (u >= 10) {
            p -= 2;
            p[0] = digitpairs.c[2 * u];
            p[1] = digitpairs.c[2 * u + 1];
        } else {
            *--p = static_cast<char>('0' + u);
        }
        *--p = n < 0 ? '-' : ' ';
        start = static_cast<std::size_t>(p - chars);
        length = 8 - start + room;
    }
    std::string_view view() const { return {chars + start, length}; }

private:
    char chars[16];  // the number ends at 8, where after begins
    std::size_t start = 0;
    std::size_t length = 0;
};

// A number's characters as numberchars makes them, counted up digit by digit from the
// number asked for before: for numbers that mostly follow each other, as the paragraph
// numbers and the progress line's, each is made whole only after a jump. n and after as
// for numberchars; after is given once.
class numbercounter {
public:
    explicit numbercounter(std::string_view after)
        : tail(after.size() < 8 ? after.size() : 8) {
        for (std::size_t i = 0; i < tail; ++i) chars[sizeof chars - tail + i] = after[i];
    }
    std::string_view of(int n) {
        if (n == last + 1 && last > 0) {
            char* d = chars + sizeof chars - tail - 1;  // the last digit
            if (*d != '9') {
                ++*d;
                changed = static_cast<std::size_t>(d - chars);
            } else {
                carry(d);
            }
            last = n;
        } else if (n != last || start == sizeof chars) {
            make(n);
            changed = start;
        } else {
            changed = sizeof chars;
        }
        return {chars + start, sizeof chars - start};
    }
    // Where the characters of the text the last of gave begin that may differ from those
    // of the text before, when both are as long: every one before it is as it was, and
    // the position is the text's length when none differs.
    std::size_t changedfrom() const { return changed - start; }

private:
    void carry(char* d);  // a 9 at d, counted up
    void make(int n);     // n made whole

    char chars[24] = {};
    std::size_t tail;
    std::size_t start = sizeof chars;
    int last = 0;  // the number chars holds (when start is below its size)
    std::size_t changed = sizeof chars;  // the first character the last of changed
};

// Every character a to z turned into A to Z; nothing else changes.
// The letters a to z in upper case; every other code stays.
inline char upcase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }
text upcase(const text& t);
