// Taking apart typed answers: texts, numbers, and the answers that must be asked again.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "console/answerparse.h"

namespace {

// A bare value, redo or overflow below is one of these constants, while a.value and t.value are
// what a parser took from the answer.
constexpr auto value = answerresult::value;
constexpr auto redo = answerresult::redo;
constexpr auto overflow = answerresult::overflow;

// A row with redo expects an empty text, so a refused answer must not hand back the part read
// before the fault.
struct textcase {
    text answer;
    answerresult result;
    text expected;
};

TEST(AnswerParse, Texts) {
    // A comma refuses the answer unless it stands inside quotes. After a closing quote only
    // blanks, tabs and line feeds may follow, and a quote left open takes the rest: "open gives
    // open.
    const textcase cases[] = {
        {"  A:REPORT.DOC  ", value, "A:REPORT.DOC"},
        {"", value, ""},
        {"     ", value, ""},
        {"\t\n A", value, "A"},  // 9 and 10 lead like blanks
        {"a b  ", value, "a b"},
        {"A\t", value, "A\t"},  // only blanks trail away
        {"a,b", redo, ""},
        {"a,", redo, ""},
        {",", redo, ""},
        {"\"a,b\"", value, "a,b"},
        {"  \" x \"  ", value, " x "},
        {"\"open", value, "open"},
        {"\"\"", value, ""},
        {"\"a\" b", redo, ""},
        {"\"a\",", redo, ""},
        {"\"a\"\t\n ", value, "a"},
        {"ab\"c\"", value, "ab\"c\""},  // a quote counts only at the start
        {text("\xff\x01z", 3), value, text("\xff\x01z", 3)},
    };
    for (const auto& c : cases) {
        textanswer a = parsetextanswer(c.answer);
        // The brackets make blanks at either end of a failing answer visible.
        EXPECT_EQ(a.result, c.result) << "[" << c.answer << "]";
        EXPECT_EQ(a.value, c.expected) << "[" << c.answer << "]";
    }
}

struct numbercase {
    text answer;
    answerresult result;
    // Stays 0 for redo and overflow, where the parser must leave no partial number.
    int expected;
};

TEST(AnswerParse, Numbers) {
    // Blanks count for nothing even between digits, and halves round away from zero. The range is
    // judged after the exponent and the rounding: 32767.4 becomes 32767 and passes, 32767.5
    // becomes 32768 and overflows, and 0.00001E10 is 100000 and overflows. Hex does not wrap to
    // negative numbers, so &H8000 overflows too.
    const numbercase cases[] = {
        {"", value, 0},
        {"   ", value, 0},
        {"-", value, 0},
        {"+", value, 0},
        {".", value, 0},
        {"1 2", value, 12},
        {" \t1\n2 ", value, 12},
        {"- 5", value, -5},
        {"+7", value, 7},
        {"2.5", value, 3},
        {"-2.5", value, -3},
        {"2.49999999999999999999", value, 2},  // exact, not through a binary fraction
        {"0.5", value, 1},
        {".5", value, 1},
        {"0.05", value, 0},
        {"-0.4", value, 0},
        {"1E3", value, 1000},
        {"1e3", value, 1000},
        {"1.5D1", value, 15},
        {"1 . 5 D 1", value, 15},
        {"12345E-3", value, 12},
        {"5E+0", value, 5},
        {"5E", value, 5},
        {"5E-", value, 5},
        {"1E-99999999999999", value, 0},
        {"000000000000000000007", value, 7},
        {"3%", value, 3},
        {"3!", value, 3},
        {"3.6#", value, 4},
        {"3 %  ", value, 3},
        {"&HFF", value, 255},
        {"&hff", value, 255},
        {"&H7FFF", value, 32767},
        {"&O17", value, 15},
        {"&17", value, 15},
        {"&", value, 0},
        {"&H", value, 0},
        {"-&H10", value, -16},
        {"& H 1 F", value, 31},
        {"32767", value, 32767},
        {"-32768", value, -32768},
        {"32767.4", value, 32767},
        {"-32768.4", value, -32768},
        {"32767.5", overflow, 0},
        {"-32768.5", overflow, 0},
        {"32768", overflow, 0},
        {"40000", overflow, 0},
        {"&H8000", overflow, 0},
        {"&HFFFFFFFFFFFFFFFFFFFF", overflow, 0},
        {"1E5", overflow, 0},
        {"1E99999999999999999999", overflow, 0},
        {"999999999999999999999999999999999999999999999999999", overflow, 0},
        {"0.00001E10", overflow, 0},
        {"abc", redo, 0},
        {"12a", redo, 0},
        {"1,2", redo, 0},
        {"1.2.3", redo, 0},
        {"--1", redo, 0},
        {"E5", redo, 0},
        {"%", redo, 0},
        {"3%%", redo, 0},
        {"1E3.5", redo, 0},
        {"&O8", redo, 0},
        {"&9", redo, 0},
        {"&HG", redo, 0},
        {"40000x", redo, 0},  // the form is judged before the range
        {"\"5\"", redo, 0},
    };
    for (const auto& c : cases) {
        numberanswer a = parsenumberanswer(c.answer);
        EXPECT_EQ(a.result, c.result) << "[" << c.answer << "]";
        EXPECT_EQ(a.value, c.expected) << "[" << c.answer << "]";
    }
}

// Every whole number reads back as itself in decimal and hex, and every half rounds away
// from zero.
TEST(AnswerParse, EveryNumberReadsBack) {
    // The counter is an int because an int16 could never pass 32767 to end the loop.
    for (int n = -32768; n <= 32767; ++n) {
        // numberchars puts a blank before numbers from 0 up, so this also reads answers with a
        // leading blank.
        ASSERT_EQ(parsenumberanswer(text(numberchars(static_cast<int16>(n), {}).view())).value, n) << n;
        text half = std::to_string(n) + ".5";
        // For example, -7.5 must give -8, and 0.5 must give 1.
        int away = n < 0 ? n - 1 : n + 1;
        numberanswer a = parsenumberanswer(half);
        // Only the two ends get here: 32767.5 would be 32768, and -32768.5 would be -32769.
        if (away > 32767 || away < -32768) {
            ASSERT_EQ(a.result, overflow) << half;
        } else {
            ASSERT_EQ(a.value, away) << half;
        }
    }
    char hex[16];
    // 32767 is 7 * 4681, so the steps land on the largest hex number that still fits.
    for (int n = 0; n <= 32767; n += 7) {
        std::snprintf(hex, sizeof hex, "&H%X", static_cast<unsigned>(n));
        ASSERT_EQ(parsenumberanswer(hex).value, n) << hex;
    }
}

// Whatever is typed, the parsers give one of their three results, and a text value is
// always a piece of the answer.
TEST(AnswerParse, AnyAnswerIsJudged) {
    // The fixed seed gives the same answers on each run, so a failure can be repeated.
    std::mt19937 gen(20240517);
    const std::string alphabet = " \t\n\",.+-&HhOoEeDd%!#0123456789abz\xff";
    for (int round = 0; round < 200000; ++round) {
        text answer;
        // Lengths run from 0 to 23, so empty answers come up as well.
        int length = static_cast<int>(gen() % 24);
        for (int i = 0; i < length; ++i) answer += alphabet[gen() % alphabet.size()];
        textanswer t = parsetextanswer(answer);
        if (t.result == value) {
            // An empty value passes too, since find places an empty text at 0.
            ASSERT_NE(answer.find(t.value), text::npos) << answer;
        } else {
            // A text has no range to leave, so redo is the only other result allowed.
            ASSERT_EQ(t.result, redo) << answer;
        }
        numberanswer n = parsenumberanswer(answer);
        if (n.result != value) {
            ASSERT_EQ(n.value, 0) << answer;
        }
    }
}

}  // namespace
