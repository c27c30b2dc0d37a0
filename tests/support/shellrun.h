// What a program run from the shell gave, for the tests that start the programs as
// processes and read their status and output.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct ran {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// A command line that program (parno or stripno) refused: status 2, nothing on standard
// output, and on standard error the reason (line) and where to read more.
inline void expectrefused(const ran& r, const std::string& program, const std::string& line) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, program + ": " + line + "\nTry '" + program + " --help' for more information.\n");
    EXPECT_EQ(r.out, "");
}
