// The questions of a run on the terminal answered in turn, each text waited for on the
// screen and then its keys typed, and the end of the run: for the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vterm/vtermsession.h"

struct answer {
    std::string shown;
    std::string keys;
};

// Fails at the first text that does not show, with the screen as it stands then.
inline ::testing::AssertionResult answered(vtermsession& s, const std::vector<answer>& steps) {
    for (const answer& a : steps) {
        if (!s.waitfortext(a.shown))
            return ::testing::AssertionFailure() << "waited for " << a.shown << ", the screen shows:\n"
                                                 << s.screentext();
        s.type(a.keys);
    }
    return ::testing::AssertionSuccess();
}

// parno's questions once it has the name question: the document named (typed, with its
// drive), the first number 1 and the defaults kept.
inline std::vector<answer> parnonaming(const std::string& typed) {
    return {{"paragraphs you want numbered?", typed + "\r"},
            {"beginning paragraph number?", "1\r"},
            {"if you want to change the program's defaults", "n"}};
}

// The same from the title screen on.
inline std::vector<answer> parnofromtitle(const std::string& typed) {
    std::vector<answer> steps{{"press any other key to continue", "x"}};
    for (answer& a : parnonaming(typed)) steps.push_back(a);
    return steps;
}

// The program has ended with status and the terminal is as the shell left it: in line
// mode, on its main screen, the cursor shown.
inline void endedwith(vtermsession& s, int status) {
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), status);
    EXPECT_TRUE(s.linemode());
    EXPECT_FALSE(s.altscreen());
    EXPECT_TRUE(s.cursorvisible());
}
