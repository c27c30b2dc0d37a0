// Each set of vector kernels the processor can run, and the one the program uses: the
// searches against plain definitions over every length and alignment that the vector loops
// and their tails meet, the moves of records, blocks and screen cells against the plain
// kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/vectors.h"
#include "tests/support/plainsearch.h"

// A kernel shows by its name in the test list.
void PrintTo(const vectorkernel& k, std::ostream* os) { *os << k.name; }

namespace {

// Every kernel this processor runs, and the searches the scanner calls.
std::vector<vectorkernel> kernelsandchosen() {
    std::vector<vectorkernel> k(vectorkernels().begin(), vectorkernels().end());
    k.push_back({"chosen", findlineturn, holdsendcharacter, copyholdingend, putrecord, copyblock, zeroblock, putcells,
                 samecells});
    return k;
}

class Kernel : public testing::TestWithParam<vectorkernel> {};

TEST_P(Kernel, FindsEndCharactersAsThePlainSearch) {
    const vectorkernel& k = GetParam();
    std::mt19937 random(5);
    // Mostly letters; the characters looked for, and their neighbours 9, 11, 25, 27, 137,
    // 139 and 1, put in now and then at any place.
    const unsigned char rare[] = {10, 138, 0, 26, 9, 11, 25, 27, 137, 139, 1, 255, 128};
    std::string buffer(400, 'x');
    for (int round = 0; round < 20000; ++round) {
        for (char& c : buffer) c = static_cast<char>('a' + random() % 26);
        int marks = static_cast<int>(random() % 4);
        for (int m = 0; m < marks; ++m)
            buffer[random() % buffer.size()] = static_cast<char>(rare[random() % sizeof rare]);
        std::size_t from = random() % 40;
        std::size_t length = random() % 330;
        const char* p = buffer.data() + from;
        ASSERT_EQ(k.endcharacter(p, length), plainend(p, length)) << round;
        // Copied while looked through: every character, and nothing around them.
        std::string copy(length + 2, '#');
        ASSERT_EQ(k.copyend(copy.data() + 1, p, length), plainend(p, length)) << round;
        ASSERT_EQ(copy, "#" + std::string(p, length) + "#") << round;
        // With a stop at the start, the turn is the first line end.
        ASSERT_EQ(k.turn(p, p + length, p, 0).at, plainlineend(p, p + length)) << round;
    }
}

// Lines of any length, some of them starting with five blanks, and a stop anywhere.
TEST_P(Kernel, FindsTheLineEndToStopAt) {
    const vectorkernel& k = GetParam();
    std::mt19937 random(9);
    for (int round = 0; round < 20000; ++round) {
        std::string t;
        while (t.size() < 300) {
            if (random() % 5 == 0) t += "     ";
            t += std::string(random() % 70, 'a' + static_cast<char>(random() % 26));
            t += random() % 3 == 0 ? '\x8a' : '\n';
        }
        t += std::string(40, 'z');  // room to look five on beyond any line end
        std::size_t length = random() % 300;
        const char* p = t.data();
        const char* end = p + length;
        const char* stop = p + random() % 320;
        std::ptrdiff_t lookahead = random() % 2 == 0 ? 18 : 5;
        lineturn want = plainturn(p, end, stop, lookahead);
        lineturn have = k.turn(p, end, stop, lookahead);
        ASSERT_EQ(have.at, want.at) << round;
        ASSERT_EQ(have.linestart, want.linestart) << round;
    }
}

TEST_P(Kernel, FindsTheFirstAtAnyPlace) {
    const vectorkernel& k = GetParam();
    // Up to a fill of six records, past the rounds of four vectors that a copy makes.
    for (std::size_t length : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 127u, 128u, 129u, 255u, 1530u}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (unsigned char c : {10, 138}) {
                std::string t(length, ' ');
                t[at] = static_cast<char>(c);
                if (at + 1 < length) t[length - 1] = 10;  // a later one is not the first
                const char* p = t.data();
                EXPECT_EQ(k.turn(p, p + length, p, 0).at, p + at) << length << " " << at;
            }
            for (char c : {'\0', '\x1a'}) {
                std::string t(length, 'z');
                t[at] = c;
                EXPECT_TRUE(k.endcharacter(t.data(), length)) << length << " " << at;
                std::string copy(length, ' ');
                EXPECT_TRUE(k.copyend(copy.data(), t.data(), length)) << length << " " << at;
                EXPECT_EQ(copy, t);
            }
        }
        std::string none(length, '\x8b');
        EXPECT_EQ(k.turn(none.data(), none.data() + length, none.data(), 0).at, nullptr);
        EXPECT_FALSE(k.endcharacter(none.data(), length));
        std::string copy(length, ' ');
        EXPECT_FALSE(k.copyend(copy.data(), none.data(), length));
        EXPECT_EQ(copy, none);
    }
}

// Every length up to two of the widest vectors and a bit: a line end that five blanks
// follow at each place, plain line ends before and after it, and the stop and the
// lookahead ending at each place too, so that the vector loop and the last characters
// each meet the turn at every offset.
TEST_P(Kernel, TurnsAtEveryPlaceOfEveryLength) {
    const vectorkernel& k = GetParam();
    for (std::size_t length = 1; length <= 72; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string t(length + 8, 'q');
            for (std::size_t i = 3; i < at; i += 7) t[i] = '\x8a';  // plain line ends before
            t[at] = '\n';
            t.replace(at + 1, 5, "     ");
            if (at + 9 < length) t[at + 9] = '\n';  // and one after
            const char* p = t.data();
            const char* end = p + length;
            for (std::ptrdiff_t lookahead : {5, 18})
                for (std::size_t stop = 0; stop <= length; stop += 5) {
                    lineturn want = plainturn(p, end, p + stop, lookahead);
                    lineturn have = k.turn(p, end, p + stop, lookahead);
                    ASSERT_EQ(have.at, want.at) << length << " " << at << " " << stop;
                    ASSERT_EQ(have.linestart, want.linestart) << length << " " << at << " " << stop;
                }
        }
    }
}

// A record, a block or a block of zeros at every offset of a buffer full of other bytes:
// the bytes it covers as the plain kernels leave them, and not one byte around them.
TEST_P(Kernel, MovesRecordsAndBlocksAsThePlainOnes) {
    const vectorkernel& k = GetParam();
    const vectorkernel& plain = vectorkernels().front();
    std::mt19937 random(3);
    std::vector<std::uint8_t> from(300);
    for (int round = 0; round < 200; ++round) {
        for (auto& b : from) b = static_cast<std::uint8_t>(random());
        std::size_t at = random() % 64, source = random() % 40;
        std::vector<std::uint8_t> want(500, 0xA5), have(500, 0xA5);
        plain.record(want.data() + at, from.data() + source);
        k.record(have.data() + at, from.data() + source);
        ASSERT_EQ(have, want) << "record " << round;
        ASSERT_TRUE(std::equal(from.begin() + source, from.begin() + source + 255, want.begin() + at));
        ASSERT_EQ(std::count(want.begin() + at + 255, want.begin() + at + 383, 0), 128);
        plain.block(want.data() + at, from.data() + source);
        k.block(have.data() + at, from.data() + source);
        ASSERT_EQ(have, want) << "block " << round;
        plain.zero(want.data() + at + 100);
        k.zero(have.data() + at + 100);
        ASSERT_EQ(have, want) << "zeros " << round;
    }
}

// Texts of every length of a row, at times with a character below 32 at any place: the
// cells as the plain kernel makes them, or none written; and cells that show a text told
// from those that differ in one character or attribute.
TEST_P(Kernel, PutsAndComparesCellsAsThePlainOnes) {
    const vectorkernel& k = GetParam();
    const vectorkernel& plain = vectorkernels().front();
    std::mt19937 random(11);
    for (std::size_t n = 0; n <= 80; ++n) {
        for (int round = 0; round < 40; ++round) {
            std::string t(n, ' ');
            for (char& c : t) c = static_cast<char>(32 + random() % 224);
            if (n > 0 && round % 3 == 0) t[random() % n] = static_cast<char>(random() % 32);
            auto attr = static_cast<std::uint8_t>(random());
            std::vector<std::uint8_t> want(2 * n + 4, 0x5A), have(2 * n + 4, 0x5A);
            const auto* p = reinterpret_cast<const unsigned char*>(t.data());
            ASSERT_EQ(k.cells(have.data() + 2, p, n, attr), plain.cells(want.data() + 2, p, n, attr)) << n;
            ASSERT_EQ(have, want) << n << " " << round;
            for (std::size_t i = 0; i < n; ++i) have[2 + 2 * i] = p[i], have[3 + 2 * i] = attr;
            ASSERT_TRUE(k.same(have.data() + 2, t.data(), n, attr)) << n;
            for (std::size_t i = 0; i < 2 * n; ++i) {
                have[2 + i] ^= 0x40;
                ASSERT_FALSE(k.same(have.data() + 2, t.data(), n, attr)) << n << " " << i;
                have[2 + i] ^= 0x40;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Each, Kernel, testing::ValuesIn(kernelsandchosen()),
                         [](const testing::TestParamInfo<vectorkernel>& i) { return std::string(i.param.name); });

TEST(Kernel, TheWidestIsChosen) {
    // The scanner's searches are those of the last, widest kernel.
    const vectorkernel& widest = vectorkernels().back();
    std::string t = "abc\n     x";
    EXPECT_EQ(widest.turn(t.data(), t.data() + t.size(), t.data() + t.size(), 5).at,
              findlineturn(t.data(), t.data() + t.size(), t.data() + t.size(), 5).at);
#if defined(__x86_64__)
    EXPECT_GE(vectorkernels().size(), 2u);
    EXPECT_STREQ(vectorkernels()[1].name, "sse2");
#endif
    EXPECT_STREQ(vectorkernels().front().name, "plain");
}

}  // namespace
