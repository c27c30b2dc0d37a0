// The scanner's searches against the plain definitions, over every length and alignment
// that the vector loops and their tails meet.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "copy/charsearch.h"

namespace {

const char* plainlineend(const char* p, const char* end) {
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) == 10 || static_cast<unsigned char>(*p) == 138) return p;
    return nullptr;
}

lineturn plainturn(const char* p, const char* end, const char* stop, std::ptrdiff_t lookahead) {
    const char* linestart = p;
    for (const char* at = plainlineend(p, end); at != nullptr; at = plainlineend(at + 1, end)) {
        const char* next = at + 1;
        if (end - next < lookahead || at >= stop || std::string(next, 5) == "     ") return {at, linestart};
        linestart = next;
    }
    return {nullptr, linestart};
}

bool plainend(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == 0 || p[i] == 26) return true;
    return false;
}

TEST(charsearch, agreeswiththeplainsearches) {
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
        ASSERT_EQ(findlineend(p, p + length), plainlineend(p, p + length)) << round;
        ASSERT_EQ(holdsendcharacter(p, length), plainend(p, length)) << round;
    }
}

// Lines of any length, some of them starting with five blanks, and a stop anywhere.
TEST(charsearch, findsthelineendtostopat) {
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
        lineturn have = findlineturn(p, end, stop, lookahead);
        ASSERT_EQ(have.at, want.at) << round;
        ASSERT_EQ(have.linestart, want.linestart) << round;
    }
}

TEST(charsearch, findsthefirstatanyplace) {
    for (std::size_t length : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 64u, 255u}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (unsigned char c : {10, 138}) {
                std::string t(length, ' ');
                t[at] = static_cast<char>(c);
                if (at + 1 < length) t[length - 1] = 10;  // a later one is not the first
                EXPECT_EQ(findlineend(t.data(), t.data() + length), t.data() + at) << length << " " << at;
            }
            for (char c : {'\0', '\x1a'}) {
                std::string t(length, 'z');
                t[at] = c;
                EXPECT_TRUE(holdsendcharacter(t.data(), length)) << length << " " << at;
            }
        }
        std::string none(length, '\x8b');
        EXPECT_EQ(findlineend(none.data(), none.data() + length), nullptr);
        EXPECT_FALSE(holdsendcharacter(none.data(), length));
    }
}

}  // namespace
