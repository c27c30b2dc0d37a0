// Whole-screen snapshots: an expected screen of 25 rows of text and of attributes, built
// from row, column and text, compared with the console's screen with a readable diff.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/screenimage.h"

// Attributes as letters: '.' normal (7), 'R' reverse (112), '?' any other.
struct expectedscreen {
    std::array<std::string, screenrows> rows;
    std::array<std::string, screenrows> attrs;

    expectedscreen();
    // Puts t at row, column (1-based) with the attribute letter; it must fit in the row.
    expectedscreen& put(int row, int column, const std::string& t, char attr = '.');
    // Sets the attribute letter of count cells from row, column on.
    expectedscreen& paint(int row, int column, int count, char attr);
};

::testing::AssertionResult samescreen(const screenimage& shown, const expectedscreen& expected);
