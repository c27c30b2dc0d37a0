// The progress line against the line written whole each time: numbers that follow each
// other, jumps and numbers that grow a digit, with other writes to the screen between them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/console.h"
#include "parno/description.h"
#include "screens/progress.h"
#include "tests/support/simpc.h"

namespace {

struct machine : simpc {
    machine() : simpc(parnodescription) {}
    console& c = s.con;
};

// What the line is, written the plain way.
void wholeline(console& c, std::string_view label, int number) {
    placecursor(c, 10, 29);
    writetext(c, label, nolineend);
    writetext(c, numberchars(number, " ").view(), thenlineend);
}

void expectsame(const console& a, const console& b, int round) {
    for (int r = 0; r < screenrows; ++r)
        for (int col = 0; col < screencolumns; ++col) {
            ASSERT_EQ(a.image().cells[r][col].ch, b.image().cells[r][col].ch) << round << " " << r << " " << col;
            ASSERT_EQ(a.image().cells[r][col].attr, b.image().cells[r][col].attr) << round << " " << r << " " << col;
        }
    ASSERT_EQ(a.image().row, b.image().row) << round;
    ASSERT_EQ(a.image().column, b.image().column) << round;
}

}  // namespace

TEST(ProgressLine, IsTheLineWrittenWhole) {
    const std::string_view labels[] = {"numbering paragraph", "unnumbering paragraph"};
    std::mt19937 random(7);
    for (int run = 0; run < 20; ++run) {
        machine shown;
        machine whole;
        consoleprogress progress(shown.c);
        int number = 1 + static_cast<int>(random() % 5);
        std::string_view label = labels[run % 2];
        for (int round = 0; round < 400; ++round) {
            // Mostly the next number; now and then a jump, across 9, 99, 999 or to the end.
            unsigned pick = random() % 40;
            if (pick == 0) number = static_cast<int>(random() % 32768) + 1;
            else if (pick == 1) number = 8 + static_cast<int>(random() % 3) * 90;
            else if (pick == 2) number = 32766;
            else number = number >= 32768 ? 1 : number + 1;
            // Now and then something else writes on the screen first, in both.
            unsigned other = random() % 30;
            for (machine* m : {&shown, &whole}) {
                console& c = m->c;
                switch (other) {
                case 0:  // over the number
                    placecursor(c, 10, 49);
                    writetext(c, "77", nolineend);
                    break;
                case 1:
                    clearscreen(c);
                    break;
                case 2:
                    setcolors(c, 15, 1);
                    break;
                case 3:
                    setcolors(c, 7, 0);
                    break;
                case 4:
                    putcell(c, 10, 50, '9');
                    break;
                case 5:
                    placecursor(c, 10, 40);
                    tabto(c, 52);
                    break;
                case 6:  // over the label, and the screen scrolled
                    placecursor(c, 24, 1);
                    writetext(c, "a failure", thenlineend);
                    break;
                default:
                    break;
                }
            }
            progress.show(label, number);
            wholeline(whole.c, label, number);
            expectsame(shown.c, whole.c, round);
        }
    }
}
