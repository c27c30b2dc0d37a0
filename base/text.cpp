/*
 * Cuts, searches and joins texts, throwing failure 5 for arguments out of range, and does
 * numbercounter's slower steps: make writes a number whole, carry counts on past a final 9.
 */
#include "base/text.h"

text lefttext(const text& t, int n) {
    if (n < 0) throw failure{err::illegalcall};
    if (static_cast<std::size_t>(n) >= t.size()) return t;
    return t.substr(0, static_cast<std::size_t>(n));
}

text midtext(const text& t, int start, int count) {
    if (start < 1 || count < 0) throw failure{err::illegalcall};
    auto from = static_cast<std::size_t>(start - 1);
    if (from >= t.size()) return text();
    return t.substr(from, static_cast<std::size_t>(count));
}

int position(const text& s, const text& t) {
    // Tested first, since find places an empty s at 0, which would give 1 even here.
    if (t.empty()) return 0;
    auto at = t.find(s);
    return at == text::npos ? 0 : static_cast<int>(at) + 1;
}

int code(const text& t) {
    if (t.empty()) throw failure{err::illegalcall};
    return static_cast<unsigned char>(t[0]);
}

text character(int n) {
    if (n < 0 || n > 255) throw failure{err::illegalcall};
    return text(1, static_cast<char>(n));
}

text join(const text& a, const text& b) {
    if (a.size() + b.size() > static_cast<std::size_t>(maxtextlength)) throw failure{err::illegalcall};
    return a + b;
}


text upcase(const text& t) {
    text r = t;
    for (auto& c : r) c = upcase(c);
    return r;
}

// The blank before the digits stops the loop: 199 becomes 200 in place, while 99 turns the blank
// into 1 and start moves down for a new one.
void numbercounter::carry(char* d) {
    while (*d == '9') *d-- = '0';
    if (*d == ' ') {  // one digit more: the blank goes before it
        *d = '1';
        chars[--start] = ' ';
    } else {
        ++*d;
    }
    changed = static_cast<std::size_t>(d - chars);
}

void numbercounter::make(int n) {
    numberchars made(n, {chars + sizeof chars - tail, tail});
    std::string_view t = made.view();
    start = sizeof chars - t.size();
    // The tail stands at the end of chars from construction on, so only sign and digits are
    // copied.
    for (std::size_t i = 0; i < t.size() - tail; ++i) chars[start + i] = t[i];
    last = n;
}
