// The edge rules of the text operations that the whole system leans on.
#include <gtest/gtest.h>

#include "base/text.h"
#include "tests/support/failcode.h"

namespace {

TEST(Text, EdgeRules) {
    EXPECT_EQ(lefttext("abc", 0), "");
    EXPECT_EQ(lefttext("abc", 5), "abc");
    EXPECT_EQ(midtext("abcdef", 2, 3), "bcd");
    EXPECT_EQ(midtext("abc", 4, 1), "");
    EXPECT_EQ(midtext("abc", 2, 99), "bc");
    EXPECT_EQ(position("c", "abcabc"), 3);
    EXPECT_EQ(position("x", "abc"), 0);
    EXPECT_EQ(position("", "abc"), 1);
    EXPECT_EQ(position("", ""), 0);
    EXPECT_EQ(code("\xb0"), 176);
    EXPECT_EQ(character(255), "\xff");
    EXPECT_EQ(upcase("a:letter.doc \xe4z"), "A:LETTER.DOC \xe4Z");

    EXPECT_EQ(failcode([] { lefttext("a", -1); }), 5);
    EXPECT_EQ(failcode([] { midtext("a", 0, 1); }), 5);
    EXPECT_EQ(failcode([] { midtext("a", 1, -1); }), 5);
    EXPECT_EQ(failcode([] { code(""); }), 5);
    EXPECT_EQ(failcode([] { character(256); }), 5);
    EXPECT_EQ(failcode([] { join(text(32767, 'a'), "b"); }), 5);
    EXPECT_EQ(join(text(32766, 'a'), "b").size(), 32767u);
}

TEST(Text, SixteenBitWrap) {
    EXPECT_EQ(wrapadd(32767, 1), -32768);
    EXPECT_EQ(wrapadd(-1, 1), 0);
}

}  // namespace

// Counted up or made anew, a number's characters are numberchars' own: through every
// number of the range in order, and after jumps to either side and to the same number.
// What the counter tells changed covers every character that did.
TEST(Text, CountedNumbersAreMadeNumbers) {
    for (std::string_view after : {std::string_view(" "), std::string_view(".  "), std::string_view()}) {
        numbercounter counter(after);
        std::string before;
        auto count = [&](int n) {
            std::string now(counter.of(n));
            ASSERT_EQ(now, numberchars(n, after).view()) << n;
            if (now.size() == before.size()) {
                std::size_t from = counter.changedfrom();
                ASSERT_LE(from, now.size()) << n;
                EXPECT_EQ(now.substr(0, from), before.substr(0, from)) << n;
            }
            before = now;
        };
        for (int n = -32768; n <= 32768; ++n) count(n);
        for (int n : {5, 5, 6, 99, 100, 3, 0, 1, 1, 2, -1, 0, 9999, 10000, 10001, 7}) count(n);
    }
}
