// The code page 437 table of the terminal display, and its way back for typed characters.
#include <gtest/gtest.h>

#include "platform/cp437.h"

TEST(Cp437, Glyphs) {
    EXPECT_EQ(cp437unicode(0), U' ');
    EXPECT_EQ(cp437unicode(1), U'\u263A');
    EXPECT_EQ(cp437unicode(31), U'\u25BC');
    EXPECT_EQ(cp437unicode('A'), U'A');
    EXPECT_EQ(cp437unicode(127), U'\u2302');
    EXPECT_EQ(cp437unicode(130), U'\u00E9');
    EXPECT_EQ(cp437unicode(176), U'\u2591');
    EXPECT_EQ(cp437unicode(219), U'\u2588');
    EXPECT_EQ(cp437unicode(255), U'\u00A0');
}

// Every code but 0 (shown as a blank) has a glyph of its own that leads back to it, and
// every stand-in is printable ASCII.
TEST(Cp437, RoundTripAndFallback) {
    for (int code = 1; code < 256; ++code) {
        auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(cp437fromunicode(cp437unicode(c)), code) << code;
        char a = cp437ascii(c);
        EXPECT_TRUE(a >= 32 && a <= 126) << code;
        if (code >= 32 && code < 127) {
            EXPECT_EQ(a, code);
        }
    }
    EXPECT_EQ(cp437ascii(0), ' ');
    EXPECT_EQ(cp437ascii(219), '#');
    EXPECT_EQ(cp437fromunicode(U'\u20AC'), -1);
}
