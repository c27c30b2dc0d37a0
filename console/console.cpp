#include "console/console.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/vectors.h"

namespace {

// The characters that putcharacter acts on rather than shows.
constexpr std::uint32_t actingcharacters = 1u << ctl::bell | 1u << ctl::tab | 1u << ctl::linefeed |
                                           1u << ctl::formfeed | 1u << ctl::enter |
                                           1u << ctl::cursorright | 1u << ctl::cursorleft;

bool acts(unsigned ch) { return ch < 32 && ((actingcharacters >> ch) & 1u) != 0; }

// The cells from at on as the vector module takes them: two bytes each, the character and
// then its attribute.
static_assert(sizeof(cell) == 2 && offsetof(cell, ch) == 0 && offsetof(cell, attr) == 1);
std::uint8_t* bytesof(cell* at) { return reinterpret_cast<std::uint8_t*>(at); }
const std::uint8_t* bytesof(const cell* at) { return reinterpret_cast<const std::uint8_t*>(at); }

}  // namespace

// The steps of the writing rules and of the tones, each keeping the console's rules.
struct console::rules {
    static cell& cellat(console& c, int row, int column) { return c.model.cells[row - 1][column - 1]; }

    static void blankrow(console& c, int row) {
        ++c.changes;
        for (int col = 1; col <= screencolumns; ++col) cellat(c, row, col) = cell{32, c.attr};
    }

    // Rows 1-24 move up by one; row 25 never moves and is never scrolled into.
    static void scrollup(console& c) {
        for (int row = 1; row < 24; ++row)
            for (int col = 0; col < screencolumns; ++col)
                c.model.cells[row - 1][col] = c.model.cells[row][col];
        blankrow(c, 24);
    }

    static void putcharacter(console& c, unsigned ch) {
        switch (ch) {
        case ctl::bell:
            beep(c);
            return;
        case ctl::linefeed:
        case ctl::enter:
            lineend(c);
            return;
        case ctl::formfeed:
            clearscreen(c);
            return;
        case ctl::cursorright:
            if (c.model.column >= screencolumns)
                lineend(c);
            else
                ++c.model.column;
            return;
        case ctl::cursorleft:
            if (c.model.column > 1) {
                --c.model.column;
            } else if (c.model.row > 1) {
                --c.model.row;
                c.model.column = screencolumns;
            }
            return;
        case ctl::tab:
            // Tab stops stand at columns 9, 17, ... 73; from the last one on no stop is left on
            // the row, so the tab blanks the rest of it and ends the line.
            if (c.model.column >= 73) {
                while (c.model.column < screencolumns) {
                    cellat(c, c.model.row, c.model.column) = cell{32, c.attr};
                    ++c.model.column;
                }
                cellat(c, c.model.row, c.model.column) = cell{32, c.attr};
                lineend(c);
            } else {
                do {
                    cellat(c, c.model.row, c.model.column) = cell{32, c.attr};
                    ++c.model.column;
                } while ((c.model.column - 1) % 8 != 0);
            }
            return;
        default:
            cellat(c, c.model.row, c.model.column) = cell{static_cast<std::uint8_t>(ch), c.attr};
            if (c.model.column >= screencolumns)
                lineend(c);
            else
                ++c.model.column;
            return;
        }
    }

    static void writecharacters(console& c, std::string_view t) {
        c.emptypolls = 0;  // output between two polls ends a run of vain polls
        ++c.changes;
        const auto* p = reinterpret_cast<const unsigned char*>(t.data());
        const auto* end = p + t.size();
        const std::uint8_t attr = c.attr;
        while (p < end) {
            if (acts(*p) || c.model.column >= screencolumns) {
                putcharacter(c, *p++);
                continue;
            }
            // A run of shown characters that ends before the last column: straight into the row.
            cell* row = c.model.cells[c.model.row - 1];
            cell* at = row + (c.model.column - 1);
            auto room = static_cast<std::size_t>(screencolumns - c.model.column);
            const unsigned char* stop = p + std::min(room, static_cast<std::size_t>(end - p));
            if (putcells(bytesof(at), p, static_cast<std::size_t>(stop - p), attr)) {
                at += stop - p;
                p = stop;
            }
            for (; p < stop; ++p, ++at) {
                unsigned ch = *p;
                if (ch < 32 && acts(ch)) break;
                at->ch = static_cast<std::uint8_t>(ch);
                at->attr = attr;
            }
            c.model.column = static_cast<int>(at - row) + 1;
        }
    }

    // The fit rule: a text that does not fit in the rest of the row starts on the next row,
    // unless the cursor stands in column 1.
    static void fit(console& c, std::size_t length) {
        if (c.model.column != 1 && length > static_cast<std::size_t>(81 - c.model.column)) lineend(c);
    }

    static void waitfortone(console& c) {
        if (c.time.now() < c.toneend) {
            refreshscreen(c, true);
            if (c.keys.stoprequested()) throw stoprequest{};
            c.time.sleepuntil(c.toneend);
        }
    }

    // A held key or a paste answered key by key would otherwise queue one sound for each
    // key, and the program would sleep through them all before it saw the next key.
    static bool alertsounding(console& c) { return c.alertend != 0 && c.time.now() < c.alertend; }
};

void setupconsole(console& c) {
    ++c.changes;
    c.attr = 7;
    c.model = screenimage{};
    c.model.cursorshown = false;
    c.toneend = 0;
    c.alertend = 0;
    c.emptypolls = 0;
    c.breaktail = false;
    refreshscreen(c, true);
}

void clearscreen(console& c) {
    for (int row = 1; row <= screenrows; ++row) console::rules::blankrow(c, row);
    c.model.row = 1;
    c.model.column = 1;
    c.emptypolls = 0;
    refreshscreen(c, false);
}

void setcolors(console& c, int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
        throw failure{err::illegalcall};
    int a = (foreground % 16) + 16 * (background % 8);
    if (foreground >= 16) a += 128;
    if (c.attr != a) ++c.changes;
    c.attr = static_cast<std::uint8_t>(a);
}

void lineend(console& c) {
    c.model.column = 1;
    if (c.model.row >= 24) {
        console::rules::scrollup(c);
        c.model.row = 24;
    } else {
        ++c.model.row;
    }
}

void writetext(console& c, std::string_view t, bool withlineend) {
    // A text that ends before the last column and holds no character below 32, as the
    // progress line's number: it fits, and goes into the row as it stands.
    if (t.size() <= static_cast<std::size_t>(screencolumns - c.model.column) &&
        putcells(bytesof(&console::rules::cellat(c, c.model.row, c.model.column)),
                 reinterpret_cast<const unsigned char*>(t.data()), t.size(), c.attr)) {
        c.emptypolls = 0;
        ++c.changes;
        c.model.column += static_cast<int>(t.size());
    } else {
        console::rules::fit(c, t.size());
        console::rules::writecharacters(c, t);
    }
    if (withlineend) lineend(c);
    refreshscreen(c, false);
}

bool showsahead(const console& c, std::string_view t) {
    std::size_t n = t.size();
    if (n > static_cast<std::size_t>(screencolumns - c.model.column + 1)) return false;
    const cell* at = c.model.cells[c.model.row - 1] + (c.model.column - 1);
    return samecells(bytesof(at), t.data(), n, c.attr);
}

void writeraw(console& c, const text& t) {
    console::rules::writecharacters(c, t);
    refreshscreen(c, false);
}

void writenumber(console& c, int16 n, bool withlineend) {
    writetext(c, numberchars(n, " ").view(), withlineend);
}

void tabto(console& c, int column) {
    int target = column;
    if (target < 1) target = 1;
    if (target > screencolumns) target = ((target - 1) % screencolumns) + 1;
    if (c.model.column > target) lineend(c);
    ++c.changes;
    while (c.model.column < target) {
        console::rules::cellat(c, c.model.row, c.model.column) = cell{32, c.attr};
        ++c.model.column;
    }
    refreshscreen(c, false);
}

int cursorcolumn(const console& c) { return c.model.column; }

int cursorrow(const console& c) { return c.model.row; }

void putcell(console& c, int row, int column, unsigned char ch) {
    if (row < 1 || row > screenrows || column < 1 || column > screencolumns)
        throw failure{err::illegalcall};
    ++c.changes;
    console::rules::cellat(c, row, column) = cell{ch, c.attr};
}

void playtone(console& c, int hz, double ticks) {
    if (hz < 37 || hz > 32767 || !(ticks < 65536.0) || ticks < 0) throw failure{err::illegalcall};
    // Rounded half up by hand (y is below 2^21, so its fraction is exact): llround would
    // bring in the maths library, whose loading alone costs a few hundred KB of memory.
    double y = ticks * 32.0;
    auto thirtyseconds = static_cast<std::int64_t>(y);
    if (y - static_cast<double>(thirtyseconds) >= 0.5) ++thirtyseconds;
    console::rules::waitfortone(c);
    std::int64_t start = c.time.now();
    std::int64_t length = nanosecondspertick32(thirtyseconds);
    c.sound.sound(hz, start, length);
    c.toneend = start + length;
}

void beep(console& c) {
    if (console::rules::alertsounding(c)) return;
    playtone(c, 800, 4);
    c.alertend = c.toneend;
}

void warningsound(console& c) {
    if (console::rules::alertsounding(c)) return;
    playtone(c, 1000, 1);
    playtone(c, 500, 1);
    c.alertend = c.toneend;
}

void silencespeaker(console& c) {
    c.sound.silence();
    c.toneend = 0;
    c.alertend = 0;
}

void showcursor(console& c, bool shown, cursorshape shape) {
    c.model.cursorshown = shown;
    c.model.shape = shape;
}

void refreshscreen(console& c, bool now) {
    if (now) {
        c.keptback = c.screen.present(c.model, true);
        return;
    }
    refreshprogress(c);
}

text readkey(console& c) {
    if (c.keys.stoprequested()) throw stoprequest{};
    if (c.breaktail) {
        c.breaktail = false;
        c.emptypolls = 0;
        return text(2, static_cast<char>(ctl::special));
    }
    // A drawing while the keys are read (of a window that changed its size) ends the
    // pictures kept back: the next one goes to the display again.
    c.keptback = 0;
    pckey k;
    bool got = c.keys.poll(k);
    if (!got) {
        // A second vain poll in a row means the program waits for a key: draw the screen
        // and let the keyboard block until a key or the end of the sounding tone.
        if (++c.emptypolls >= 2) {
            refreshscreen(c, true);
            std::int64_t now = c.time.now();
            std::int64_t deadline = c.toneend > now ? c.toneend : now + 1000000000LL;
            c.keys.idle(deadline);
            if (c.keys.stoprequested()) throw stoprequest{};
            got = c.keys.poll(k);
        }
        if (!got) return text();
    }
    c.emptypolls = 0;
    if (k.ctrlbreak) {
        c.breaktail = true;
        return text(1, static_cast<char>(ctl::ctrlbreak));
    }
    if (k.ch != 0) return text(1, static_cast<char>(k.ch));
    text two(1, static_cast<char>(ctl::special));
    two += static_cast<char>(k.scan);
    return two;
}

void dropbreaktail(console& c) { c.breaktail = false; }

void discardkeys(console& c) {
    while (!readkey(c).empty()) {
    }
}

text waitkey(console& c) {
    text k;
    do {
        k = readkey(c);
    } while (k.empty());
    return k;
}

void writeunlessshown(console& c, std::string_view t) {
    if (!showsahead(c, t)) {
        writetext(c, t, nolineend);
        return;
    }
    c.emptypolls = 0;  // as any output
    placecursor(c, c.model.row, c.model.column + static_cast<int>(t.size()));
}

