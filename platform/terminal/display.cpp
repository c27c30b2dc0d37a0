#include "platform/terminal/display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <ctime>
#include <iterator>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/crashrestore.h"
#include "platform/terminal/shortscreen.h"

namespace {

// A drawing without a wait after it comes drawinterval after the last one at the earliest,
// and then only once picturesperdrawing pictures have come since, or longestwait has
// passed: a long document's progress line, which changes faster than a reader could
// follow, is drawn a few times a second at most.
constexpr std::int64_t drawinterval = 33000000;
constexpr int picturesperdrawing = 4000;
constexpr std::int64_t longestwait = 250000000;

// The clock of that limit: the coarse monotonic clock, a few milliseconds fine, is read
// without asking the hardware.
std::int64_t drawclock() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Pictures handed over while the clock stands still come faster than it can tell apart:
// so many of the next ones are then counted at once and kept back by the caller, without
// asking the clock, so that the drawing they wait for comes at most so many pictures late.
constexpr int uncountedpictures = 16;

// The PC's colour numbers (blue 1, green 2, cyan 3, red 4 ...) as curses numbers them.
constexpr short cursescolour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short pairof(int foreground, int background) {
    return static_cast<short>(1 + foreground + 8 * background);
}

struct look {
    attr_t attrs = A_NORMAL;
    short pair = 0;
    bool invisible = false;  // foreground and background alike, on a terminal without colours
};

// An attribute byte: foreground in bits 0-3 (bit 3 the bright half), background in bits
// 4-6, blinking in bit 7. The two pairs the programs use are the terminal's own normal
// and reverse; the rest are colours where the terminal has them.
look lookof(std::uint8_t attr, bool colours) {
    look l;
    int foreground = attr & 7;
    int background = (attr >> 4) & 7;
    if (attr & 128) l.attrs |= A_BLINK;
    if ((attr & 0x7F) == 7) return l;
    if ((attr & 0x7F) == 0x70) {
        l.attrs |= A_REVERSE;
        return l;
    }
    if (attr & 8) l.attrs |= A_BOLD;
    if (colours) {
        l.pair = pairof(foreground, background);
    } else if (foreground == background) {
        l.invisible = true;
    } else if (background > foreground) {
        l.attrs |= A_REVERSE;
    }
    return l;
}

bool localeisutf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Whether the terminal can move its cursor to any cell, which every picture needs.
bool placescursor() {
    char* s = tigetstr("cup");
    return s != nullptr && s != reinterpret_cast<char*>(-1);
}

bool largeenough() { return LINES >= screenrows && COLS >= screencolumns; }

// A terminal one row short of the screen shows it without a row that is blank.
bool onerowshort() { return LINES == screenrows - 1 && COLS >= screencolumns; }

// The xterm window operation that asks the terminal for a size of rows by columns; a
// terminal that does not know it ignores it.
std::string sizerequest(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

void sendraw(const std::string& bytes) {
    std::fputs(bytes.c_str(), stdout);
    std::fflush(stdout);
}

// The terminal's way to shape its cursor (DECSCUSR in an xterm), or null.
const char* shapecapability(const char* name) {
    char* s = tigetstr(name);
    return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

// DECSCUSR's styles: the PC's cursor blinks; its half-height block has no match on a
// terminal, whose block is the nearest.
constexpr int blinkingblock = 1;
constexpr int blinkingunderline = 3;

}  // namespace

// What one cell is drawn as, made once for each code in the attribute last asked for: the
// cells of a screen mostly share one attribute.
struct terminaldisplay::glyphs {
    cchar_t wide[256];
    chtype plain[256];
    int attrof[256];  // the attribute each entry was made for, -1 for none yet

    glyphs() { std::fill(std::begin(attrof), std::end(attrof), -1); }
};

terminaldisplay::terminaldisplay() = default;
terminaldisplay::~terminaldisplay() { restore(false); }

bool terminaldisplay::start() {
    if (started) return true;
    std::setlocale(LC_ALL, "");
    savemodes();
    SCREEN* s = newterm(nullptr, stdout, stdin);
    if (s == nullptr) return false;
    if (!placescursor()) {
        // A terminal that cannot place its cursor would show the screen as one run-on row.
        endwin();
        delscreen(s);
        return false;
    }
    term = s;
    started = true;
    unicode = localeisutf8();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(25);
    if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS > 64) {
        use_default_colors();
        colours = true;
        pairsmade = 0;
    }
    setshape = shapecapability("Ss");
    curs_set(0);
    cursorstate = 0;
    shapestate = -1;
    full = true;
    pending = true;
    // Too small a window is asked to grow to the screen's size (keeping what it has beyond
    // it), and is given its own size back at the end, as the modes are.
    givebacksize.clear();
    if (!largeenough()) {
        givebacksize = sizerequest(LINES, COLS);
        sendraw(sizerequest(std::max(LINES, screenrows), std::max(COLS, screencolumns)));
    }
    armcrashrestore(givebacksize.empty() ? nullptr : givebacksize.c_str());
    return true;
}

int terminaldisplay::present(const screenimage& image, bool now) {
    if (!started) return 0;
    int keptback = 0;
    if (!now && !drawingdue(keptback)) {
        // A picture skipped is only noted, not copied: a long document hands over a
        // changed progress line thousands of times between two drawings.
        latest = &image;
        pending = true;
        return keptback;
    }
    wanted = image;
    latest = nullptr;
    draw();
    return 0;
}

void terminaldisplay::resized() {
    if (!started) return;
    if (latest != nullptr) wanted = *latest;  // the program runs on: its picture is alive
    latest = nullptr;
    full = true;
    dismissed = false;
    draw();
}

// A colour pair is made when a cell first needs it: most screens use the terminal's own
// colours alone, and making all 64 at the start cost about as much as drawing a screen.
void terminaldisplay::pairinuse(short pair) {
    auto bit = static_cast<std::uint64_t>(1) << (pair - 1);
    if ((pairsmade & bit) != 0) return;
    int f = (pair - 1) % 8;
    int b = (pair - 1) / 8;
    init_pair(pair, cursescolour[f], cursescolour[b]);
    pairsmade |= bit;
}

void terminaldisplay::dismissnotice() {
    if (shown != notice::allrows) return;
    dismissed = true;
    full = true;
    if (latest != nullptr) wanted = *latest;
    latest = nullptr;
    draw();
}

void terminaldisplay::drawnotice(notice which) {
    erase();
    char size[80];
    std::snprintf(size, sizeof size, "this one has %d columns and %d rows.", COLS, LINES);
    char needed[80];
    std::snprintf(needed, sizeof needed, "at least %d columns and %d rows;", screencolumns, screenrows - 1);
    const char* small[] = {"This program needs a terminal of", needed, size, "Please make it larger.",
                           "", "It goes on as soon as it is;", "Ctrl-C leaves it."};
    const char* allrows[] = {"This screen of the program uses all 25 rows,",
                             "and this terminal has 24.",
                             "Please make it one row taller, or press a key",
                             "to see the screen without its top row.",
                             "",
                             "Ctrl-C leaves the program."};
    int row = 0;
    if (which == notice::toosmall)
        for (const char* l : small) mvaddnstr(row++, 0, l, COLS);  // cut off where there is no room
    else
        for (const char* l : allrows) mvaddnstr(row++, 0, l, COLS);
    shown = which;
    if (cursorstate != 0) curs_set(0);
    cursorstate = 0;
    refresh();
    full = true;  // the picture is drawn whole once there is room again
}

bool terminaldisplay::drawingdue(int& keptback) {
    ++skipped;
    std::int64_t now = drawclock();
    bool clockstill = now == lastclock;
    lastclock = now;
    std::int64_t since = now - lastdraw;
    bool due = since >= drawinterval && (skipped >= picturesperdrawing || since >= longestwait);
    if (!due && clockstill) {
        // The pictures until the clock is asked again are kept back by the caller: they
        // are counted here now, as handed over.
        keptback = uncountedpictures;
        skipped += keptback;
    }
    return due;
}

void terminaldisplay::draw() {
    lastdraw = drawclock();
    pending = false;
    skipped = 0;
    int without = 0;
    if (!rowsfor(without)) return;
    if (shown != notice::none || without != leftout) full = true;
    shown = notice::none;
    leftout = without;
    bool changed = drawcells();
    drawcursor(changed);
}

bool terminaldisplay::rowsfor(int& without) {
    without = 0;
    if (!largeenough()) {
        if (!onerowshort()) {
            drawnotice(notice::toosmall);
            return false;
        }
        // One row short: a picture that has a blank row goes without it; one with something
        // on every row waits behind a notice, until a key or a larger terminal.
        without = rowleftout(wanted);
        if (without != 0) {
            dismissed = false;
        } else if (dismissed) {
            without = 1;
        } else {
            drawnotice(notice::allrows);
            return false;
        }
    }
    return true;
}

int terminaldisplay::rowon(int r) const { return top + (leftout != 0 && r >= leftout ? r - 1 : r); }

bool terminaldisplay::drawcells() {
    if (!cache) cache = std::make_unique<glyphs>();
    bool changed = full;
    if (full) {
        // A larger terminal shows the screen in its middle, the rest blank.
        erase();
        top = leftout != 0 ? 0 : (LINES - screenrows) / 2;
        left = (COLS - screencolumns) / 2;
    }
    for (int r = 0; r < screenrows; ++r) {
        if (r + 1 == leftout) continue;
        if (!full && std::memcmp(wanted.cells[r], drawn.cells[r], sizeof wanted.cells[r]) == 0)
            continue;
        if (drawrow(r)) changed = true;
    }
    return changed;
}

bool terminaldisplay::drawrow(int r) {
    glyphs& g = *cache;
    // Runs of cells to draw go to curses as one call each; after the erase of a full drawing
    // the blanks of the normal attribute stand there already.
    cchar_t widerun[screencolumns];
    chtype plainrun[screencolumns];
    bool drew = false;
    const cell* now = wanted.cells[r];
    const cell* was = drawn.cells[r];
    auto todraw = [&](int c) {
        return full ? !(now[c].ch == 32 && now[c].attr == 7)
                    : now[c].ch != was[c].ch || now[c].attr != was[c].attr;
    };
    for (int c = 0; c < screencolumns;) {
        if (!todraw(c)) {
            ++c;
            continue;
        }
        int start = c;
        for (; c < screencolumns && todraw(c); ++c) {
            const cell& x = now[c];
            if (g.attrof[x.ch] != x.attr) {
                look l = lookof(x.attr, colours);
                if (l.pair != 0) pairinuse(l.pair);
                std::uint8_t code = l.invisible ? 32 : x.ch;
                wchar_t glyph[2] = {static_cast<wchar_t>(cp437unicode(code)), 0};
                setcchar(&g.wide[x.ch], glyph, l.attrs, l.pair, nullptr);
                g.plain[x.ch] = static_cast<chtype>(cp437ascii(code)) | l.attrs | COLOR_PAIR(l.pair);
                g.attrof[x.ch] = x.attr;
            }
            if (unicode)
                widerun[c - start] = g.wide[x.ch];
            else
                plainrun[c - start] = g.plain[x.ch];
        }
        // The cells go in without moving the cursor, so the bottom-right one is no case
        // of its own.
        if (unicode)
            mvadd_wchnstr(rowon(r), left + start, widerun, c - start);
        else
            mvaddchnstr(rowon(r), left + start, plainrun, c - start);
        drew = true;
    }
    return drew;
}

void terminaldisplay::drawcursor(bool changed) {
    bool half = wanted.shape == cursorshape::halfblock;
    int state = !wanted.cursorshown ? 0 : half && setshape == nullptr ? 2 : 1;
    int shape = half ? blinkingblock : blinkingunderline;
    bool cursormoves = state != 0 && (wanted.row != drawn.row || wanted.column != drawn.column);
    bool reshape = state != 0 && setshape != nullptr && shape != shapestate;
    // The same picture again (the wait for each tone of a tune draws) sends nothing at all.
    if (!changed && !cursormoves && !reshape && state == cursorstate) return;
    drawn = wanted;
    full = false;
    // A hidden cursor stays where the drawing leaves it: curses then spends nothing on taking
    // the terminal's cursor to a place nobody sees.
    leaveok(stdscr, state == 0 ? TRUE : FALSE);
    // A cursor on the row left out (which only a dismissed notice leaves out) stands on the
    // row that follows it.
    if (state != 0)
        move(rowon(wanted.row == leftout ? wanted.row : wanted.row - 1), left + wanted.column - 1);
    if (state != cursorstate) {
        // A terminal without the asked-for visibility still shows the cursor.
        if (curs_set(state) == ERR && state == 2) curs_set(1);
        cursorstate = state;
    }
    // putp writes through standard output's own buffer, not curses' one: flushed at once.
    if (reshape) {
        putp(tparm(setshape, static_cast<NCURSES_TPARM_ARG>(shape)));
        std::fflush(stdout);
        shapestate = shape;
    }
    refresh();
}

void terminaldisplay::restore(bool keeppicture) {
    if (!started) return;
    started = false;
    // Every way out of the program hands its last picture over with now first (endprogram);
    // a picture only noted since may have gone with the program's console, so what is drawn
    // here is the last one copied.
    latest = nullptr;
    if (pending) draw();
    // The terminal's own cursor shape (style 0, the user's default) comes back with the
    // terminal, where the program changed it.
    if (shapestate != -1 && setshape != nullptr) {
        putp(tparm(setshape, static_cast<NCURSES_TPARM_ARG>(0)));
        std::fflush(stdout);
    }
    shapestate = -1;
    endwin();
    if (!givebacksize.empty()) sendraw(givebacksize);
    givebacksize.clear();
    disarmcrashrestore();
    delscreen(static_cast<SCREEN*>(term));
    term = nullptr;
    if (!keeppicture) return;
    // The full-screen picture goes away with the alternate screen; the last one is written
    // out again as plain lines so that it stays in sight.
    std::string out;
    int lastrow = screenrows;
    auto blankrow = [&](int r) {
        for (const cell& x : wanted.cells[r])
            if (x.ch != 32 && x.ch != 0 && x.ch != 255) return false;
        return true;
    };
    while (lastrow > 0 && blankrow(lastrow - 1)) --lastrow;
    for (int r = 0; r < lastrow; ++r) {
        int end = screencolumns;
        while (end > 0 && (wanted.cells[r][end - 1].ch == 32 || wanted.cells[r][end - 1].ch == 0)) --end;
        for (int c = 0; c < end; ++c) {
            std::uint8_t code = wanted.cells[r][c].ch;
            if (unicode)
                appendutf8(out, cp437unicode(code));
            else
                out += cp437ascii(code);
        }
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}
