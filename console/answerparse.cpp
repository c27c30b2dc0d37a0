#include "console/answerparse.h"

#include "base/keycodes.h"

#include <string>

namespace {

bool isgap(unsigned ch) { return ch == ' ' || ch == ctl::tab || ch == ctl::linefeed; }

// Reads an answer past the gaps (blanks, 9 and 10), which count nowhere in a number.
struct numberreader {
    const text& t;
    std::size_t at = 0;

    int peek() {
        while (at < t.size() && isgap(static_cast<unsigned char>(t[at]))) ++at;
        return at < t.size() ? static_cast<unsigned char>(t[at]) : -1;
    }
    void take() { ++at; }
};

int digitvalue(int ch, int base) {
    int v = -1;
    if (ch >= '0' && ch <= '9') v = ch - '0';
    else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
    else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
    return v < base ? v : -1;
}

bool isletter(int ch, char upper) { return ch == upper || ch == upper + 32; }

// Magnitudes are held as far as they can matter: anything above this is out of range.
constexpr long biggest = 100000;

// &H hex, &O or & octal digits after the ampersand; returns the magnitude, capped.
long basednumber(numberreader& r) {
    r.take();  // the ampersand
    int base = 8;
    int ch = r.peek();
    if (isletter(ch, 'H')) {
        base = 16;
        r.take();
    } else if (isletter(ch, 'O')) {
        r.take();
    }
    long v = 0;
    for (int d; (d = digitvalue(r.peek(), base)) >= 0; r.take()) {
        v = v * base + d;
        if (v > biggest) v = biggest;
    }
    return v;
}

// A decimal number is kept as its digits and a decimal exponent, so that the rounding is
// exact whatever the number of digits and however large the exponent. Returns the
// rounded magnitude, capped; digits tells whether the mantissa held any digit.
long decimalnumber(numberreader& r, bool& digits) {
    std::string mantissa;
    long pointat = 0;  // digits before the decimal point
    bool point = false;
    for (int ch = r.peek();; ch = r.peek()) {
        if (ch >= '0' && ch <= '9') {
            mantissa += static_cast<char>(ch);
            if (!point) ++pointat;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
        r.take();
    }
    digits = !mantissa.empty();
    long exponent = 0;
    int ch = r.peek();
    if (digits && (isletter(ch, 'E') || isletter(ch, 'D'))) {
        r.take();
        bool negative = false;
        ch = r.peek();
        if (ch == '+' || ch == '-') {
            negative = ch == '-';
            r.take();
        }
        for (ch = r.peek(); ch >= '0' && ch <= '9'; ch = r.peek()) {
            exponent = exponent * 10 + (ch - '0');
            if (exponent > 1000000) exponent = 1000000;
            r.take();
        }
        if (negative) exponent = -exponent;
    }
    std::size_t lead = mantissa.find_first_not_of('0');
    if (lead == std::string::npos) return 0;
    mantissa.erase(0, lead);
    pointat -= static_cast<long>(lead);
    // The value is 0.mantissa times ten to the power of pointat + exponent.
    long wholedigits = pointat + exponent;
    if (wholedigits > 5) return biggest;
    long whole = 0;
    for (long i = 0; i < wholedigits; ++i)
        whole = whole * 10 + (i < static_cast<long>(mantissa.size()) ? mantissa[i] - '0' : 0);
    int firstfraction = 0;
    if (wholedigits >= 0 && wholedigits < static_cast<long>(mantissa.size()))
        firstfraction = mantissa[static_cast<std::size_t>(wholedigits)] - '0';
    return whole + (firstfraction >= 5 ? 1 : 0);
}

}  // namespace

textanswer parsetextanswer(const text& answer) {
    std::size_t at = 0;
    while (at < answer.size() && isgap(static_cast<unsigned char>(answer[at]))) ++at;
    if (at < answer.size() && answer[at] == '"') {
        std::size_t close = answer.find('"', at + 1);
        if (close == text::npos) return {answerresult::value, answer.substr(at + 1)};
        for (std::size_t rest = close + 1; rest < answer.size(); ++rest)
            if (!isgap(static_cast<unsigned char>(answer[rest]))) return {answerresult::redo, text()};
        return {answerresult::value, answer.substr(at + 1, close - at - 1)};
    }
    // The value runs to the first comma; a comma always means something follows it.
    if (answer.find(',', at) != text::npos) return {answerresult::redo, text()};
    text value = answer.substr(at);
    std::size_t last = value.find_last_not_of(' ');
    value.erase(last == text::npos ? 0 : last + 1);
    return {answerresult::value, value};
}

numberanswer parsenumberanswer(const text& answer) {
    numberreader r{answer};
    bool negative = false;
    int ch = r.peek();
    if (ch == '+' || ch == '-') {
        negative = ch == '-';
        r.take();
    }
    long magnitude = 0;
    bool digits = true;
    if (r.peek() == '&')
        magnitude = basednumber(r);
    else
        magnitude = decimalnumber(r, digits);
    ch = r.peek();
    if (digits && (ch == '%' || ch == '!' || ch == '#')) r.take();
    if (r.peek() != -1) return {answerresult::redo, 0};
    long value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767) return {answerresult::overflow, 0};
    return {answerresult::value, static_cast<int16>(value)};
}
