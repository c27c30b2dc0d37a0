// The scanner's two texts in their one store, against two plain texts: every operation in any
// order, through enough text that the store compacts many times.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "run/session.h"

namespace {

std::string letters(std::mt19937& random, std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('a' + random() % 26);
    return t;
}

TEST(ScanTexts, AgreeWithTwoPlainTexts) {
    std::mt19937 random(3);
    scanstate sc;
    std::string liner;
    std::string writestring;
    for (int step = 0; step < 200000; ++step) {
        switch (random() % 8) {
        case 0: {  // a record read on
            std::string t = letters(random, random() % 300);
            sc.liner().append(t);
            liner += t;
            break;
        }
        case 1: {  // a line moved on
            int n = liner.empty() ? 0 : static_cast<int>(random() % (liner.size() + 1));
            sc.liner().movefront(n);
            writestring += liner.substr(0, static_cast<std::size_t>(n));
            liner.erase(0, static_cast<std::size_t>(n));
            break;
        }
        case 2: {  // records written off the front
            int n = static_cast<int>(random() % (writestring.size() + 1));
            sc.writestring().dropfront(n);
            writestring.erase(0, static_cast<std::size_t>(n));
            break;
        }
        case 3: {  // an old number cut out
            if (liner.empty()) break;
            int from = 1 + static_cast<int>(random() % liner.size());
            int to = from + static_cast<int>(random() % (liner.size() - static_cast<std::size_t>(from) + 1));
            sc.liner().cut(from, to);
            liner.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
            break;
        }
        case 4: {  // a number put after a paragraph's blanks
            int pos = 1 + static_cast<int>(random() % (liner.size() + 1));
            std::string t = letters(random, random() % 9);
            sc.liner().insert(pos, t);
            liner.insert(static_cast<std::size_t>(pos - 1), t);
            break;
        }
        case 6: {  // an old number and the blank before it replaced by a new one
            if (liner.empty()) break;
            int from = 1 + static_cast<int>(random() % liner.size());
            int to = from + static_cast<int>(random() % std::min<std::size_t>(
                                liner.size() - static_cast<std::size_t>(from) + 1, 16));
            std::string t = letters(random, random() % 12);
            sc.liner().splice(from, to, t);
            liner.replace(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1), t);
            break;
        }
        case 7: {  // records filled in on liner, those after an end character taken off
            std::string t = letters(random, random() % 1600);
            std::size_t kept = random() % (t.size() + 1);
            char* to = sc.liner().extend(static_cast<int>(t.size()));
            std::copy(t.begin(), t.end(), to);
            sc.liner().trim(static_cast<int>(t.size() - kept));
            liner += t.substr(0, kept);
            break;
        }
        case 5: {  // text put at the end of writestring, as a test sets it up
            std::string t = letters(random, random() % 20);
            sc.writestring().append(t);
            writestring += t;
            break;
        }
        }
        if (liner.size() > 20000) {  // keep liner a text: move the most of it on
            sc.liner().movefront(15000);
            writestring += liner.substr(0, 15000);
            liner.erase(0, 15000);
        }
        if (writestring.size() > 20000) {
            sc.writestring().dropfront(15000);
            writestring.erase(0, 15000);
        }
        ASSERT_EQ(sc.liner().length(), static_cast<int>(liner.size())) << step;
        ASSERT_EQ(sc.writestring().length(), static_cast<int>(writestring.size())) << step;
        if (step % 97 == 0) {
            ASSERT_EQ(sc.liner().str(), liner) << step;
            ASSERT_EQ(sc.writestring().str(), writestring) << step;
        }
        if (!liner.empty()) {
            ASSERT_EQ(sc.liner().at(1), static_cast<unsigned char>(liner[0])) << step;
        }
    }
}

// A text is 32767 characters at most: a join beyond fails with 5 and changes nothing.
TEST(ScanTexts, GrowPastATextFails) {
    scanstate sc;
    sc.liner().append(std::string(32767, 'x'));
    EXPECT_THROW(sc.liner().append(std::string(1, 'y')), failure);
    EXPECT_THROW(sc.liner().insert(1, "a"), failure);
    EXPECT_EQ(sc.liner().length(), 32767);
    sc.writestring().append(std::string(100, 'w'));
    EXPECT_THROW(sc.liner().movefront(32700), failure);
    EXPECT_EQ(sc.writestring().length(), 100);
    sc.liner().movefront(32667);
    EXPECT_EQ(sc.writestring().length(), 32767);
    EXPECT_EQ(sc.liner().str(), std::string(100, 'x'));
}

// A runstate made afresh for a new run starts with both texts empty, on its own store.
TEST(ScanTexts, FreshRunStartsEmpty) {
    runstate r;
    r.scan.liner().append("abc");
    r.scan.liner().movefront(1);
    r = runstate{};
    EXPECT_EQ(r.scan.liner().str(), "");
    EXPECT_EQ(r.scan.writestring().str(), "");
    r.scan.liner().append("de");
    r.scan.liner().movefront(1);
    EXPECT_EQ(r.scan.writestring().str(), "d");
    EXPECT_EQ(r.scan.liner().str(), "e");
}

}  // namespace
