/*
 * Builds an expected screen and compares it with the shown one. Text and attributes are kept as
 * parallel strings, one character for each cell, so a column means the same in both. The
 * comparison goes through all rows before it reports, so one failure lists every difference.
 */
#include "tests/support/screensnapshot.h"

#include <sstream>

namespace {

// All attributes but 7 and 112 become '?', so two different ones of these compare as equal.
char attrletter(std::uint8_t a) { return a == 7 ? '.' : a == 112 ? 'R' : '?'; }

// Codes the test output cannot show plainly are shown as '~'.
std::string printable(const std::string& s) {
    std::string r;
    for (char ch : s) {
        auto k = static_cast<unsigned char>(ch);
        // One '~' stands for one byte, which keeps the columns aligned with the marker line. This
        // affects only the report; the comparison uses the raw characters.
        r += (k >= 32 && k < 127) ? ch : '~';
    }
    return r;
}

std::string marker(const std::string& a, const std::string& b) {
    std::string m(a.size(), ' ');
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) m[i] = '^';
    return m;
}

}  // namespace

// Each row starts at full width and must stay so, because samescreen compares whole strings.
expectedscreen::expectedscreen() {
    rows.fill(std::string(screencolumns, ' '));
    attrs.fill(std::string(screencolumns, '.'));
}

expectedscreen& expectedscreen::put(int row, int column, const std::string& t, char attr) {
    // With 80 columns, three characters at column 78 just fit (77 + 3 = 80) and four do not. A
    // text that fails the test is not placed even in part.
    if (row < 1 || row > screenrows || column < 1 ||
        column - 1 + static_cast<int>(t.size()) > screencolumns) {
        ADD_FAILURE() << "expected text off the row: " << row << "," << column << " \"" << t
                      << "\"";
        return *this;
    }
    rows[row - 1].replace(column - 1, t.size(), t);
    attrs[row - 1].replace(column - 1, t.size(), std::string(t.size(), attr));
    return *this;
}

expectedscreen& expectedscreen::paint(int row, int column, int count, char attr) {
    // There is no range test here: the caller must keep all the cells within the row.
    for (int i = 0; i < count; ++i) attrs[row - 1][column - 1 + i] = attr;
    return *this;
}

::testing::AssertionResult samescreen(const screenimage& shown, const expectedscreen& expected) {
    std::ostringstream diff;
    bool same = true;
    for (int row = 1; row <= screenrows; ++row) {
        std::string text, attrs;
        for (const cell& c : shown.cells[row - 1]) {
            text += static_cast<char>(c.ch);
            attrs += attrletter(c.attr);
        }
        const std::string& wanttext = expected.rows[row - 1];
        const std::string& wantattrs = expected.attrs[row - 1];
        if (text != wanttext) {
            same = false;
            diff << "row " << row << " text\n  expected |" << printable(wanttext) << "|\n  shown    |"
                 << printable(text) << "|\n            " << marker(wanttext, text) << "\n";
        }
        // Checked apart from the text, so right words in the wrong video get a report of their
        // own.
        if (attrs != wantattrs) {
            same = false;
            diff << "row " << row << " attributes\n  expected |" << wantattrs << "|\n  shown    |"
                 << attrs << "|\n            " << marker(wantattrs, attrs) << "\n";
        }
    }
    if (same) return ::testing::AssertionSuccess();
    diff << "the whole screen shown:\n";
    for (int row = 1; row <= screenrows; ++row) {
        std::string text;
        for (const cell& c : shown.cells[row - 1]) text += static_cast<char>(c.ch);
        // The extra blank lines rows 1 to 9 up with the two-digit ones.
        diff << (row < 10 ? " " : "") << row << " |" << printable(text) << "|\n";
    }
    return ::testing::AssertionFailure() << diff.str();
}
