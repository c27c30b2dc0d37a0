// A typed answer of any bytes: the text value is a piece of the answer, a number is a value
// of 16 bits or no value at all, and answers that are plain whole numbers read exactly.
#include <string>

#include "console/answerparse.h"
#include "tests/fuzz/checks.h"

namespace {

bool isgap(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The value of an answer of gaps, an optional sign, digits and gaps, as a wide number;
// false for any other answer.
bool plainwhole(const std::string& a, long double& value) {
    std::size_t at = 0;
    while (at < a.size() && isgap(a[at])) ++at;
    bool negative = false;
    if (at < a.size() && (a[at] == '-' || a[at] == '+')) negative = a[at++] == '-';
    std::size_t first = at;
    long double v = 0;
    for (; at < a.size() && a[at] >= '0' && a[at] <= '9'; ++at) v = v * 10 + (a[at] - '0');
    if (at == first) return false;
    while (at < a.size() && isgap(a[at])) ++at;
    if (at != a.size()) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace

std::string checkanswers(std::string_view input) {
    text answer(input);

    textanswer t = parsetextanswer(answer);
    if (t.result == answerresult::overflow) return "a text answer overflowed";
    if (t.result != answerresult::value && !t.value.empty())
        return "a text answer to be asked again carries a value";
    if (answer.find(t.value) == text::npos) return "the text value is no piece of the answer";

    numberanswer n = parsenumberanswer(answer);
    if (n.result != answerresult::value && n.value != 0)
        return "a number answer to be asked again carries a value";
    long double exact = 0;
    if (plainwhole(answer, exact)) {
        bool fits = exact >= -32768 && exact <= 32767;
        if (fits && (n.result != answerresult::value || n.value != static_cast<long>(exact)))
            return "a plain whole number was not read as itself";
        if (!fits && n.result != answerresult::overflow)
            return "a whole number beyond 16 bits did not overflow";
    }
    if (n.result == answerresult::value) {
        numberanswer back = parsenumberanswer(text(numberchars(n.value, {}).view()));
        if (back.result != answerresult::value || back.value != n.value)
            return "the number's own text does not read back as the number";
    }
    return {};
}
