// The screen model's writing rules, numbers, tabs and tones on the simulated machine.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/console.h"
#include "parno/description.h"
#include "tests/support/simpc.h"

namespace {

// The console of the simulated PC, set up.
struct machine : simpc {
    machine() : simpc(parnodescription) {}
    console& c = s.con;
    std::string row(int r) { return rowtext(c.image(), r); }
};

std::string pad(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

TEST(Console, LineEndOnRows24And25ScrollsRows1To24Only) {
    for (int startrow : {24, 25}) {
        machine m;
        placecursor(m.c, 1, 1);
        writetext(m.c, "top", true);
        placecursor(m.c, 23, 1);
        writetext(m.c, "twentythree", false);
        placecursor(m.c, 25, 1);
        writetext(m.c, "bottom", false);
        placecursor(m.c, startrow, 10);
        writetext(m.c, "X", true);
        EXPECT_EQ(m.row(1), pad("")) << startrow;  // old row 1 is lost
        EXPECT_EQ(m.row(22), pad("twentythree"));
        EXPECT_EQ(m.row(24), pad(""));  // blanked
        EXPECT_EQ(m.row(25), startrow == 25 ? pad("bottom").replace(9, 1, "X") : pad("bottom"));
        EXPECT_EQ(m.row(23), startrow == 24 ? pad("         X") : pad(""));
        EXPECT_EQ(m.c.image().row, 24);
        EXPECT_EQ(m.c.image().column, 1);
    }
}

TEST(Console, FullRowAndFitRule) {
    machine m;
    placecursor(m.c, 10, 1);
    writetext(m.c, std::string(80, 'a'), false);
    EXPECT_EQ(m.c.image().row, 11);
    EXPECT_EQ(m.c.image().column, 1);

    // A text that does not fit in the rest of the row starts on the next row...
    placecursor(m.c, 12, 75);
    writetext(m.c, "abcdefg", false);
    EXPECT_EQ(m.row(13), pad("abcdefg"));
    // ... but one that fits exactly stays, and a long text from column 1 runs over rows.
    placecursor(m.c, 14, 75);
    writetext(m.c, "123456", false);
    EXPECT_EQ(m.row(14).substr(74), "123456");
    EXPECT_EQ(m.c.image().row, 15);
    placecursor(m.c, 16, 1);
    writetext(m.c, std::string(100, 'b'), false);
    EXPECT_EQ(m.row(17), pad(std::string(20, 'b')));
}

// Texts written whole come out as the same texts written a character at a time: the runs of
// shown characters copied as whole cells, short and long, at any column, in any attribute,
// with characters that act among them now and then.
TEST(Console, WholeTextIsItsCharactersOneAfterAnother) {
    std::mt19937 random(21);
    const char acting[] = {7, 9, 10, 13, 28, 29, 1, 31, 32, static_cast<char>(255), static_cast<char>(128)};
    for (int round = 0; round < 3000; ++round) {
        machine whole;
        machine single;
        int row = 1 + static_cast<int>(random() % 23);
        int column = 1 + static_cast<int>(random() % 80);
        int fg = static_cast<int>(random() % 32);
        int bg = static_cast<int>(random() % 16);
        std::string t;
        std::size_t length = random() % 90;
        for (std::size_t i = 0; i < length; ++i)
            t += random() % 12 == 0 ? acting[random() % sizeof acting] : static_cast<char>('A' + random() % 60);
        bool withlineend = random() % 2 == 0;
        for (machine* m : {&whole, &single}) {
            setcolors(m->c, fg, bg);
            placecursor(m->c, row, column);
        }
        writetext(whole.c, t, withlineend);
        // The fit rule, then each character alone.
        if (single.c.image().column != 1 && t.size() > static_cast<std::size_t>(81 - single.c.image().column))
            lineend(single.c);
        for (char ch : t) writeraw(single.c, std::string(1, ch));
        if (withlineend) lineend(single.c);
        ASSERT_EQ(screentext(whole.c.image()), screentext(single.c.image())) << round;
        for (int r = 0; r < screenrows; ++r)
            for (int col = 0; col < screencolumns; ++col)
                ASSERT_EQ(whole.c.image().cells[r][col].attr, single.c.image().cells[r][col].attr) << round;
        ASSERT_EQ(whole.c.image().row, single.c.image().row) << round;
        ASSERT_EQ(whole.c.image().column, single.c.image().column) << round;
    }
}

// Whether a text stands ahead of the cursor already: in every character and in the attribute
// of what is written now, and all of it within the row.
TEST(Console, ShowsAheadWhatStandsThere) {
    const std::string label = "numbering paragraph";
    machine m;
    placecursor(m.c, 10, 29);
    writetext(m.c, label + " 12 ", false);
    struct {
        const char* what;
        int column;
        std::string t;
        int fg;
        bool shown;
    } cases[] = {
        {"the label", 29, label, 7, true},
        {"a short part of it", 39, "paragraph", 7, true},
        {"the label and more", 29, label + " 12", 7, true},
        {"in another attribute", 29, label, 15, false},
        {"one character off at the end", 29, "numbering paragrapH", 7, false},
        {"one character off at the start", 29, "Numbering paragraph", 7, false},
        {"off in the seventeenth", 29, "numbering paragrXph", 7, false},
        {"from another column", 30, label, 7, false},
        {"beyond the row", 70, std::string(12, ' '), 7, false},
        {"blanks up to the last column", 70, std::string(11, ' '), 7, true},
        {"nothing", 5, "", 7, true},
    };
    for (const auto& c : cases) {
        setcolors(m.c, c.fg, 0);
        placecursor(m.c, 10, c.column);
        EXPECT_EQ(showsahead(m.c, c.t), c.shown) << c.what;
    }
}

// A number counted up in its cells: the nines at its end roll over, the cells around it and
// their attributes stay, the cursor stays; a number of nines only is left alone, and so is
// one on a screen that anything else has changed since the number was taken.
TEST(Console, CountsUpANumberInItsCells) {
    struct {
        const char* shown;
        bool counted;
        const char* after;
        bool changedsince = false;
    } cases[] = {
        {"1", true, "2"},       {"8", true, "9"},       {"9", false, "9"},
        {"19", true, "20"},     {"1099", true, "1100"}, {"999", false, "999"},
        {"32767", true, "32768"}, {"09", true, "10"},   {"41", false, "41", true},
    };
    for (const auto& k : cases) {
        machine m;
        std::string digits = k.shown;
        placecursor(m.c, 20, 1);
        writetext(m.c, "5", nolineend);
        placecursor(m.c, 10, 30);
        writetext(m.c, "[", nolineend);
        setcolors(m.c, 15, 1);
        writetext(m.c, digits, nolineend);
        setcolors(m.c, 7, 0);
        shownnumber n = shownat(m.c, 10, 31, static_cast<int>(digits.size()));
        writetext(m.c, "]", nolineend);
        if (!k.changedsince) n = shownat(m.c, 10, 31, static_cast<int>(digits.size()));
        placecursor(m.c, 3, 4);
        // Another number, taken as the screen stands: counting up is a change of the screen
        // that it sees, and leaving a number alone none.
        shownnumber other = shownat(m.c, 20, 1, 1);
        EXPECT_EQ(countup(m.c, n), k.counted) << k.shown;
        EXPECT_EQ(m.row(10), pad(std::string(29, ' ') + "[" + k.after + "]")) << k.shown;
        for (std::size_t i = 0; i < digits.size(); ++i)
            EXPECT_EQ(m.c.image().cells[9][30 + i].attr, 0x1F) << k.shown;
        EXPECT_EQ(cursorrow(m.c), 3);
        EXPECT_EQ(cursorcolumn(m.c), 4);
        EXPECT_EQ(countup(m.c, other), !k.counted) << k.shown;
        EXPECT_EQ(m.row(20), pad(k.counted ? "5" : "6")) << k.shown;
    }
}

// A display that counts some pictures without a call as handed over already: each picture
// it is handed without now grants the next `grant`, which the console keeps back; a request
// to stop is seen with the pictures handed over alone, and a drawing ends what was granted,
// whether with now or by the display itself while the keys are read (as a terminal that
// changes its size draws the picture again when its keyboard reads the news).
TEST(Console, KeepsBackThePicturesTheDisplayCountedAlready) {
    struct grantingdisplay final : display {
        int grant = 0;
        std::string calls;  // "p" for a picture without now, "N" with now, "R" drawn again
        int present(const screenimage&, bool now) override {
            calls += now ? "N" : "p";
            return now ? 0 : grant;
        }
        void restore(bool) override {}
    };
    struct resizingkeyboard final : keyboard {
        grantingdisplay& shown;
        simkeyboard& keys;
        resizingkeyboard(grantingdisplay& d, simkeyboard& k) : shown(d), keys(k) {}
        bool poll(pckey& key) override {
            shown.calls += "R";
            return keys.poll(key);
        }
        void idle(std::int64_t deadline) override { keys.idle(deadline); }
        bool stoprequested() override { return keys.stoprequested(); }
    };
    struct {
        const char* what;
        int grant;
        const char* steps;  // o: a picture offered, n: one drawn now, k: a key read in vain
        const char* calls;
    } cases[] = {
        {"none granted", 0, "oooo", "pppp"},
        {"three kept back after each", 3, "ooooooooo", "ppp"},
        {"a drawing ends the grant", 3, "oonoo", "pNp"},
        {"a drawing as the keys are read ends it", 3, "ookoo", "pRp"},
        {"and with sixteen granted", 16, "okoooo", "pRp"},
    };
    for (const auto& k : cases) {
        machine m;
        grantingdisplay shown;
        shown.grant = k.grant;
        resizingkeyboard keys(shown, m.keyboard);
        console c(shown, keys, m.clock, m.speaker);
        for (const char* step = k.steps; *step != 0; ++step) {
            if (*step == 'k')
                readkey(c);
            else
                refreshscreen(c, *step == 'n');
        }
        EXPECT_EQ(shown.calls, k.calls) << k.what;
    }
    machine m;
    grantingdisplay shown;
    shown.grant = 2;
    console c(shown, m.keyboard, m.clock, m.speaker);
    refreshprogress(c);
    m.keyboard.stop = true;
    refreshprogress(c);  // kept back: the request waits for a picture handed over
    refreshprogress(c);
    EXPECT_THROW(refreshprogress(c), stoprequest);
    EXPECT_EQ(shown.calls, "pp");
}

TEST(Console, NumbersAndCursorLeft) {
    EXPECT_EQ(text(numberchars(-5, {}).view()), "-5");
    EXPECT_EQ(text(numberchars(32767, {}).view()), " 32767");
    EXPECT_EQ(text(numberchars(0, {}).view()), " 0");
    EXPECT_EQ(text(numberchars(-32768, {}).view()), "-32768");

    machine m;
    placecursor(m.c, 5, 78);
    writenumber(m.c, 12, false);  // 4 characters do not fit in 3 columns
    EXPECT_EQ(m.row(6), pad(" 12 "));
    writetext(m.c, "\x1d", false);
    writetext(m.c, ",", false);
    EXPECT_EQ(m.row(6), pad(" 12,"));
    EXPECT_EQ(m.c.image().column, 5);

    // Character 29 from column 1 goes to column 80 of the row above, and stays at 1,1.
    placecursor(m.c, 3, 1);
    writetext(m.c, "\x1d", false);
    EXPECT_EQ(m.c.image().row, 2);
    EXPECT_EQ(m.c.image().column, 80);
    placecursor(m.c, 1, 1);
    writetext(m.c, "\x1d", false);
    EXPECT_EQ(m.c.image().row, 1);
    EXPECT_EQ(m.c.image().column, 1);
}

TEST(Console, ControlCodes) {
    struct { const char* what; std::string t; int row, col; std::string rowtext; } cases[] = {
        {"tab to next stop", "ab\tc", 1, 10, "ab      c"},
        {"tab from 74 ends row", std::string(73, 'x') + "\tq", 2, 2, "q"},
        {"tab from 73, the last stop, ends row", std::string(72, 'x') + "\tq", 2, 2, "q"},
        {"tab from 72 goes to 73", std::string(71, 'x') + "\tq", 1, 74, std::string(71, 'x') + " q"},
        {"code 28 moves right", "a\x1c" "b", 1, 4, "a b"},
        {"code 7 writes nothing", "a\x07" "b", 1, 3, "ab"},
        {"code 13 is a line end", "a\rb", 2, 2, "b"},
        {"double quote is written", "\"q\"", 1, 4, "\"q\""},
        {"code 0 is a character", std::string("a\0b", 3), 1, 4, std::string("a\0b", 3)},
    };
    for (auto& k : cases) {
        machine m;
        writetext(m.c, k.t, false);
        EXPECT_EQ(m.c.image().row, k.row) << k.what;
        EXPECT_EQ(m.c.image().column, k.col) << k.what;
        EXPECT_EQ(m.row(k.row), pad(k.rowtext)) << k.what;
    }
    machine m;
    writetext(m.c, "abc\x0c" "d", false);
    EXPECT_EQ(m.row(1), pad("d"));  // code 12 clears the screen
}

TEST(Console, TabTo) {
    machine m;
    placecursor(m.c, 4, 71);
    tabto(m.c, 10);
    EXPECT_EQ(m.c.image().row, 5);
    EXPECT_EQ(m.c.image().column, 10);
    tabto(m.c, 10);  // already there
    EXPECT_EQ(m.c.image().column, 10);
    tabto(m.c, 0);   // below 1 counts as 1: beyond it, so the next row
    EXPECT_EQ(m.c.image().row, 6);
    EXPECT_EQ(m.c.image().column, 1);
    tabto(m.c, 85);  // (85 - 1) mod 80 + 1 = 5
    EXPECT_EQ(m.c.image().column, 5);
}

TEST(Console, Failures) {
    machine m;
    struct { int row, col; } bad[] = {{25, 0}, {0, 1}, {26, 1}, {1, 81}, {-1, 5}, {300, 5}};
    for (auto& b : bad) {
        try {
            placecursor(m.c, b.row, b.col);
            ADD_FAILURE() << b.row << "," << b.col;
        } catch (const failure& f) {
            EXPECT_EQ(f.code, 5);
        }
    }
    EXPECT_THROW(setcolors(m.c, 32, 0), failure);
    EXPECT_THROW(setcolors(m.c, 7, 16), failure);
    EXPECT_THROW(playtone(m.c, 36, 1), failure);
    EXPECT_THROW(playtone(m.c, 440, 65536), failure);
    // Cells off the screen: a cell to put, a number's cells beyond the row or none at all.
    EXPECT_THROW(putcell(m.c, 0, 1, 'x'), failure);
    EXPECT_THROW(putcell(m.c, 25, 81, 'x'), failure);
    EXPECT_THROW(shownat(m.c, 10, 79, 3), failure);
    EXPECT_THROW(shownat(m.c, 26, 1, 1), failure);
    EXPECT_THROW(shownat(m.c, 10, 5, 0), failure);
    EXPECT_EQ(screentext(m.c.image()), screentext(screenimage{}));
    // One made by default stands for no cells: it counts up nothing, not even on a console
    // that nothing has changed yet.
    console fresh(m.display, m.keyboard, m.clock, m.speaker);
    shownnumber none;
    EXPECT_FALSE(countup(fresh, none));
    EXPECT_EQ(screentext(fresh.image()), screentext(screenimage{}));
    // The attributes of what is written next: reverse, and blinking white on blue.
    placecursor(m.c, 1, 1);
    setcolors(m.c, 0, 7);
    writetext(m.c, "r", nolineend);
    setcolors(m.c, 23, 1);
    writetext(m.c, "b", nolineend);
    EXPECT_EQ(m.c.image().cells[0][0].attr, 112);
    EXPECT_EQ(m.c.image().cells[0][1].attr, 7 + 16 + 128);
}

TEST(Console, TonesFollowEachOtherAndTheScreenGoesOn) {
    machine m;
    playtone(m.c, 880, 1);
    playtone(m.c, 988, 1);
    // The second call waited for the first tone only; the second still sounds now.
    ASSERT_EQ(m.speaker.tones.size(), 2u);
    EXPECT_EQ(m.speaker.tones[1].start, m.speaker.tones[0].start + m.speaker.tones[0].duration);
    EXPECT_LT(m.clock.now(), m.speaker.tones[1].start + m.speaker.tones[1].duration);
    writetext(m.c, "drawn", false);
    EXPECT_EQ(m.display.shown.cells[0][0].ch, 'd');

    // One tick is 65536 / 1193180 s; a silent tone holds back the next beep.
    EXPECT_EQ(m.speaker.tones[0].duration, 65536LL * 1000000000LL / 1193180LL);
    playtone(m.c, 32767, 25);
    auto silentend = m.speaker.tones.back().start + m.speaker.tones.back().duration;
    beep(m.c);
    EXPECT_EQ(m.speaker.tones.back().hz, 800);
    EXPECT_EQ(m.speaker.tones.back().start, silentend);
    EXPECT_EQ(m.speaker.tones.back().duration, 4 * 65536LL * 1000000000LL / 1193180LL);
}

// A beep or warning sound asked for while the last one still sounds is left out, not
// queued after it; once it has run out the next one sounds, and any other tone still
// waits for the one before it.
TEST(Console, AlertsAreNotQueuedBehindOneThatSounds) {
    machine m;
    beep(m.c);
    warningsound(m.c);
    beep(m.c);
    ASSERT_EQ(m.speaker.tones.size(), 1u);
    m.clock.sleepuntil(m.speaker.tones[0].start + m.speaker.tones[0].duration);
    warningsound(m.c);
    ASSERT_EQ(m.speaker.tones.size(), 3u);  // both tones of the warning
    EXPECT_EQ(m.speaker.tones[1].hz, 1000);
    EXPECT_EQ(m.speaker.tones[2].hz, 500);
    EXPECT_EQ(m.speaker.tones[2].start, m.speaker.tones[1].start + m.speaker.tones[1].duration);
    beep(m.c);  // the warning's second tone still sounds
    playtone(m.c, 880, 1);
    ASSERT_EQ(m.speaker.tones.size(), 4u);
    EXPECT_EQ(m.speaker.tones[3].hz, 880);
    EXPECT_EQ(m.speaker.tones[3].start, m.speaker.tones[2].start + m.speaker.tones[2].duration);
}

TEST(Console, ReadKeyGivesSpecialKeysAndBreak) {
    machine m;
    EXPECT_EQ(readkey(m.c), "");
    m.keyboard.special(scan::f1);
    m.keyboard.type("ab");
    m.keyboard.ctrlbreak();
    EXPECT_EQ(readkey(m.c), std::string("\0;", 2));
    EXPECT_EQ(readkey(m.c), "a");
    EXPECT_EQ(readkey(m.c), "b");
    EXPECT_EQ(readkey(m.c), "\x03");
    EXPECT_EQ(readkey(m.c), std::string("\0\0", 2));
    EXPECT_EQ(readkey(m.c), "");
}

}  // namespace
