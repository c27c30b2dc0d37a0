// The screens the README shows are the ones the programs draw: build/tests/screencapture
// prints them afresh when the screens change.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/screencaptures.h"
#include "tests/support/transform.h"

TEST(Readme, ShowsTheScreensAsDrawn) {
    std::ifstream in(std::string(PARNO_SOURCE_DIR) + "/README.md", std::ios::binary);
    std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string screens = runcaptures(numberingprogram());
    EXPECT_NE(readme.find("```\n" + screens + "```\n"), std::string::npos)
        << "the README's screens differ from these:\n" << screens;
}
