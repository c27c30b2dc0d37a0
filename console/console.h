// The console of the PC as both programs see it: the 25x80 text screen model with its
// writing rules, the tones kept in order on the clock, and the polled keyboard.
//
// What leaves its calls: failure{err::illegalcall} from the calls that say so (an argument
// out of range), and stoprequest (base/failures.h) from every call that hands the screen to
// the display or reads a key: clearscreen, every write (writetext, writenumber, writeraw,
// tabto, writeunlessshown), playtone and the sounds made of it while an earlier tone
// sounds, refreshscreen without now, refreshprogress, readkey, discardkeys and waitkey.
// Nothing else.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/failures.h"
#include "base/keycodes.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/screenimage.h"
#include "platform/speaker.h"

class shownnumber;

// The console's state is private to the functions below that it names as friends (in this
// header and console/console.cpp), and each of them keeps these rules:
// - the cursor stands on the screen: row 1 to 25, column 1 to 80;
// - changes moves with every write to the cells and every change of attr: while it stands
//   still, the screen shows what it showed (countup trusts a shownnumber by it);
// - keptback is at most what the display's last present said, and 0 after a drawing: one
//   with now, or one the display makes while the keyboard is read (a new size of the window
//   comes in as input), so the next picture is handed over;
// - emptypolls is 0 after any output; breaktail is true only right after Ctrl-Break's code 3;
// - toneend is when the last tone played runs out, alertend that of the last beep or warning
//   sound (0 when none sounded since the speaker was silenced), never later than toneend.
class console {
public:
    console(display& d, keyboard& k, timesource& t, speaker& s)
        : screen(d), keys(k), time(t), sound(s) {}
    console(const console&) = delete;
    console& operator=(const console&) = delete;

    // The screen as it stands: the picture that each drawing hands to the display, and what
    // the tests take their snapshots of.
    const screenimage& image() const { return model; }

private:
    friend void setupconsole(console& c);
    friend void placecursor(console& c, int row, int column);
    friend void clearscreen(console& c);
    friend void setcolors(console& c, int foreground, int background);
    friend void writetext(console& c, std::string_view t, bool lineend);
    friend bool showsahead(const console& c, std::string_view t);
    friend void writeraw(console& c, const text& t);
    friend void tabto(console& c, int column);
    friend int cursorcolumn(const console& c);
    friend int cursorrow(const console& c);
    friend void putcell(console& c, int row, int column, unsigned char ch);
    friend void lineend(console& c);
    friend void beep(console& c);
    friend void playtone(console& c, int hz, double ticks);
    friend void warningsound(console& c);
    friend void silencespeaker(console& c);
    friend void showcursor(console& c, bool shown, cursorshape shape);
    friend void refreshscreen(console& c, bool now);
    friend void refreshprogress(console& c);
    friend text readkey(console& c);
    friend void dropbreaktail(console& c);
    friend shownnumber shownat(const console& c, int row, int column, int count);
    friend bool countup(console& c, shownnumber& n);
    friend void writeunlessshown(console& c, std::string_view t);
    struct rules;  // the writing rules' own steps, in console/console.cpp

    display& screen;
    keyboard& keys;
    timesource& time;
    speaker& sound;

    screenimage model;         // the truth about the screen
    std::uint8_t attr = 7;     // attribute of characters written from now on
    std::int64_t toneend = 0;  // when the tone that sounds runs out (clock time)
    std::int64_t alertend = 0; // when the last beep or warning sound runs out
    int emptypolls = 0;        // polls in a row that found no key
    bool breaktail = false;    // Ctrl-Break gave code 3; the next readkey gives 0 and 0
    int keptback = 0;          // pictures without now the display has counted: not handed over
    std::uint32_t changes = 0; // writes to the cells and changes of attr, all counted
};

// The last argument of the writes (writetext, writenumber, and writeat, writequoted and
// writepieces of console/placedtext.h): whether a line end follows what is written.
inline constexpr bool thenlineend = true;
inline constexpr bool nolineend = false;

// Clock ticks of the PC timer, in nanoseconds: 65536 / 1,193,180 s.
constexpr std::int64_t nanosecondspertick32(std::int64_t thirtyseconds) {
    return thirtyseconds * 2048000000000LL / 1193180LL;  // 1/32 tick = 2048 / 1193180 s
}

void setupconsole(console& c);
// Fails with 5 out of range.
inline void placecursor(console& c, int row, int column) {
    if (row < 1 || row > screenrows || column < 1 || column > screencolumns)
        throw failure{err::illegalcall};
    c.model.row = row;
    c.model.column = column;
}
void clearscreen(console& c);
void setcolors(console& c, int foreground, int background);  // fails with 5 out of range
void writetext(console& c, std::string_view t, bool lineend);
// Whether the screen shows t from the cursor on, in the attribute of what is written now,
// so that writing it would change nothing but the cursor; t holds no character that acts.
bool showsahead(const console& c, std::string_view t);
void writenumber(console& c, int16 n, bool lineend);
void writeraw(console& c, const text& t);  // character by character, without the fit rule
void tabto(console& c, int column);
int cursorcolumn(const console& c);
int cursorrow(const console& c);
// Shows ch in the cell at row, column in the attribute written now; the cursor stays.
// Fails with 5 out of range.
void putcell(console& c, int row, int column, unsigned char ch);
void lineend(console& c);
// The beep and the warning sound are not queued after a beep or warning sound that still
// sounds: asked for then, they are left out.
void beep(console& c);
void playtone(console& c, int hz, double ticks);  // fails with 5 out of range
void warningsound(console& c);                    // 1000 Hz then 500 Hz, one tick each
void silencespeaker(console& c);                  // cuts off a sounding tone at once

// The cursor of the line input: shown while it waits for a key, in its shape.
void showcursor(console& c, bool shown, cursorshape shape = cursorshape::underline);

// Hands the screen model to the display; now forces a drawing (before every wait).
void refreshscreen(console& c, bool now);

// refreshscreen(c, false) inline, for the many pictures of a long copy. A long document never
// polls the keyboard: a request to stop is seen here instead, with every picture that the
// display looks at. Those it has counted already (they come faster than its clock ticks, and
// at most so many in a row) are kept back without a call.
[[gnu::always_inline]] inline void refreshprogress(console& c) {
    if (c.keptback > 0) {
        --c.keptback;
        return;
    }
    c.keptback = c.screen.present(c.model, false);
    if (c.keys.stoprequested()) throw stoprequest{};
}

// The next key without waiting: empty, one character, or character 0 and the scan code;
// Ctrl-Break gives code 3 and then 0 and 0. A wait loop that polls in vain lets the
// keyboard block until a key or the next deadline. Throws stoprequest when asked to stop.
// The display may draw while the keyboard is read (a window that changes its size): the
// pictures kept back end there, and the next one is handed over.
text readkey(console& c);

// Forgets the 0 and 0 that Ctrl-Break's code 3 is followed by, for a reader that ends on
// the code 3 itself.
void dropbreaktail(console& c);

// Reads keys until none is waiting.
void discardkeys(console& c);

// Reads keys until one comes, and returns it.
text waitkey(console& c);

// A number that the screen shows: its digits, and nothing else, in the count cells from
// row, column on, as they stood when the console's screen had last changed (at). Only
// shownat makes one that stands for cells; one made by default stands for none.
class shownnumber {
public:
    shownnumber() = default;

private:
    friend shownnumber shownat(const console& c, int row, int column, int count);
    friend bool countup(console& c, shownnumber& n);
    shownnumber(int r, int col, int n, std::uint32_t changes) : row(r), column(col), count(n), at(changes) {}

    int row = 1;
    int column = 1;
    int count = 0;  // 1 to 80, all on the row; 0 for none
    std::uint32_t at = 0;
};

// The number whose digits stand in the count cells from row, column on, as the screen shows
// it now. Fails with 5 where they are not all on one row of the screen, or count is 0.
inline shownnumber shownat(const console& c, int row, int column, int count) {
    if (row < 1 || row > screenrows || column < 1 || count < 1 || column + count - 1 > screencolumns)
        throw failure{err::illegalcall};
    return {row, column, count, c.changes};
}

// Counts the shown number up by one in its cells: the nines at its end turn to zeros and the
// digit before them goes up, in the attributes the cells have. False, with nothing changed,
// when anything else has changed the screen since n was taken or last counted, or when every
// digit is a nine (the number grows a digit). The cursor stays. Fails with nothing; output as
// the writes are, as far as the polling of keys goes, but it hands nothing to the display.
inline bool countup(console& c, shownnumber& n) {
    if (n.at != c.changes || n.count == 0) return false;
    cell* first = &c.model.cells[n.row - 1][n.column - 1];
    cell* d = first + n.count - 1;
    if (d->ch != '9') {
        ++d->ch;
    } else {
        while (d >= first && d->ch == '9') --d;
        if (d < first) return false;
        ++d->ch;
        for (cell* z = d + 1; z < first + n.count; ++z) z->ch = '0';
    }
    n.at = ++c.changes;
    c.emptypolls = 0;  // as any output
    return true;
}

// Writes t, which holds no character that acts and ends before the last column; where the
// screen shows it already from the cursor on, only moves the cursor past it, as the writing
// would. Output either way, as far as the polling of keys goes.
void writeunlessshown(console& c, std::string_view t);
