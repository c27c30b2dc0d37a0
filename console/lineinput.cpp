#include "console/lineinput.h"

#include <algorithm>

#include "console/answerparse.h"

namespace {

constexpr std::size_t longestline = 255;

// A key that the input refuses whatever its state: any special key outside the table.
constexpr unsigned refusedkey = 256;

// Special keys become the single codes that the editing table knows; the same codes come
// from the Ctrl letters (Ctrl-N is End, Ctrl-E Ctrl-End, Ctrl-R Ins, ...). Home and
// Ctrl-Home become 11 and 12, which the line refuses like the arrows up and down: the
// editing position moves only by Left, Right and End. The 0 0 that follows a Ctrl-Break
// read by an earlier key loop is a special key like any other and is refused too.
unsigned keycode(const text& key) {
    auto first = static_cast<unsigned char>(key[0]);
    if (first != 0 || key.size() < 2) return first;
    switch (static_cast<unsigned char>(key[1])) {
    case 75: return 29;   // Left
    case 77: return 28;   // Right
    case 79: return 14;   // End
    case 117: return 5;   // Ctrl-End
    case 82: return 18;   // Ins
    case 83: return 127;  // Del
    case 71: return 11;   // Home
    case 119: return 12;  // Ctrl-Home
    case 72: return 30;   // Up
    case 80: return 31;   // Down
    case 115: return 2;   // Ctrl-Left
    case 116: return 6;   // Ctrl-Right
    case 118: return 1;   // Ctrl-PgDn
    default: return refusedkey;  // the 0 0 after Ctrl-Break too
    }
}

// Where the typed text stands on the screen. It begins where the prompt left the cursor
// and runs on over the row ends, and each row it has reached is remembered by its screen
// row: a scroll moves rows 1-24 up but never row 25, so an entry that began on row 25 and
// ran on has its rows 25, then 23, 24.
struct entryplace {
    int startcolumn = 1;
    int rows[8] = {};  // screen row of each row of the entry; 0 once scrolled off the top
    int count = 0;
};

struct cellplace {
    int row;
    int column;
};

cellplace placeof(const entryplace& e, int offset) {
    int k = e.startcolumn - 1 + offset;
    return {e.rows[k / screencolumns], k % screencolumns + 1};
}

// Code 7 is echoed as a beep and takes no cell, so a text's cells and characters part
// ways there.
int cellsbefore(const text& line, std::size_t n) {
    int cells = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (line[i] != '\7') ++cells;
    return cells;
}

// Makes the screen hold the cell at offset, as writing up to it by the rules would: a
// row that fills up ends with a line end, which scrolls from rows 24 and 25.
void reach(console& c, entryplace& e, int offset) {
    int needed = (e.startcolumn - 1 + offset) / screencolumns + 1;
    while (e.count < needed) {
        int last = e.rows[e.count - 1];
        c.image.row = last;
        c.image.column = screencolumns;
        lineend(c);
        if (last >= 24) {
            for (int i = 0; i < e.count; ++i)
                if (e.rows[i] >= 1 && e.rows[i] <= 24) --e.rows[i];
        }
        e.rows[e.count++] = c.image.row;
    }
}

// Puts one character of the entry into its cell; the cell after it is reached too, as
// the cursor moves on past a character written in column 80.
void putcell(console& c, entryplace& e, int offset, unsigned ch) {
    reach(c, e, offset + 1);
    cellplace p = placeof(e, offset);
    if (p.row > 0)
        c.image.cells[p.row - 1][p.column - 1] = cell{static_cast<std::uint8_t>(ch), c.attr};
}

// Writes the text anew from character from on, blanking the cells that the old text held
// beyond the end of the new one.
void redraw(console& c, entryplace& e, const text& before, const text& after, std::size_t from) {
    int k = cellsbefore(after, from);
    for (std::size_t i = from; i < after.size(); ++i)
        if (after[i] != '\7') putcell(c, e, k++, static_cast<unsigned char>(after[i]));
    for (int oldcells = cellsbefore(before, before.size()); k < oldcells;) putcell(c, e, k++, ' ');
}

void cursorto(console& c, const entryplace& e, const text& line, std::size_t at) {
    cellplace p = placeof(e, cellsbefore(line, at));
    c.image.row = p.row;
    c.image.column = p.column;
}

struct lineeditor {
    console& c;
    entryplace e;
    text line;
    std::size_t at = 0;  // the editing position, 0-based: 0 to the length of the line
    bool insert = false;

    bool grows() const { return insert || at == line.size(); }

    // A typed character: replaces the one at the editing position or goes in before it.
    void type(unsigned ch) {
        if (grows() && line.size() >= longestline) {
            warningsound(c);
            return;
        }
        text before = line;
        if (grows())
            line.insert(at, 1, static_cast<char>(ch));
        else
            line[at] = static_cast<char>(ch);
        redraw(c, e, before, line, at);
        if (ch == 7) beep(c);
        ++at;
    }

    void change(const text& after, std::size_t from) {
        text before = line;
        line = after;
        redraw(c, e, before, line, from);
    }

    // The blanks up to the next screen column that is a multiple of 8, all or none: the
    // whole Tab is refused with the warning sound when the line would reach 255.
    void tab() {
        cursorto(c, e, line, at);
        std::size_t n = 8 - static_cast<std::size_t>((c.image.column - 1) % 8);
        std::size_t length = insert ? line.size() + n : std::max(line.size(), at + n);
        if (length >= longestline) {
            warningsound(c);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) type(' ');
    }

    // The cursor goes behind the whole text, wherever the editing position stands, and
    // the line ends there.
    void leave() {
        cursorto(c, e, line, line.size());
        lineend(c);
    }
};

// Writes the prompt and lets the user type and edit one line, up to Enter.
text editline(console& c, const text& prompt) {
    writeraw(c, prompt + "? ");
    lineeditor ed{c, {}, {}, 0, false};
    ed.e.startcolumn = c.image.column;
    ed.e.rows[0] = c.image.row;
    ed.e.count = 1;
    for (;;) {
        showcursor(c, true, ed.insert ? cursorshape::halfblock : cursorshape::underline);
        text key = waitkey(c);
        showcursor(c, false);
        unsigned k = keycode(key);
        switch (k) {
        case 13:
            ed.leave();
            refreshscreen(c, false);
            return ed.line;
        case 3:
            // Ctrl-Break's 0 0 would come next; the input ends here, so it is dropped.
            c.breaktail = false;
            ed.leave();
            writeraw(c, "*Break");
            refreshscreen(c, true);
            throw breakend{};
        case 8:  // at the start of the line, Backspace and Del at its end do nothing
            if (ed.at > 0) {
                --ed.at;
                ed.change(text(ed.line).erase(ed.at, 1), ed.at);
            }
            break;
        case 127:
            if (ed.at < ed.line.size()) ed.change(text(ed.line).erase(ed.at, 1), ed.at);
            break;
        case 29:
            ed.insert = false;
            if (ed.at > 0) --ed.at;
            break;
        case 28:
            ed.insert = false;
            if (ed.at < ed.line.size()) ++ed.at;
            break;
        case 14:
            ed.insert = false;
            ed.at = ed.line.size();
            break;
        case 5:
            ed.insert = false;
            ed.change(ed.line.substr(0, ed.at), ed.at);
            break;
        case 18:
            ed.insert = !ed.insert;
            break;
        case 27:
            ed.insert = false;
            ed.change(text(), 0);
            ed.at = 0;
            break;
        case 9:
            ed.tab();
            break;
        case 2:
        case 6:
        case 10:
        case 11:
        case 12:
        case 30:
        case 31:
        case refusedkey:
            warningsound(c);
            break;
        default:
            ed.type(k);
            break;
        }
        cursorto(c, ed.e, ed.line, ed.at);
        refreshscreen(c, false);
    }
}

// The cursor of the input is hidden again however the input ends.
struct cursorhider {
    console& c;
    ~cursorhider() { showcursor(c, false); }
};

}  // namespace

text inputtext(console& c, const text& prompt) {
    cursorhider hider{c};
    for (;;) {
        textanswer a = parsetextanswer(editline(c, prompt));
        if (a.result == answerresult::value) return a.value;
        writetext(c, "?Redo from start", true);
    }
}

int16 inputinteger(console& c, const text& prompt) {
    cursorhider hider{c};
    for (;;) {
        numberanswer a = parsenumberanswer(editline(c, prompt));
        if (a.result == answerresult::value) return a.value;
        if (a.result == answerresult::overflow) writetext(c, "Overflow", true);
        writetext(c, "?Redo from start", true);
    }
}
