#include "console/lineinput.h"

#include <algorithm>

#include "console/answerparse.h"

namespace {

constexpr std::size_t longestline = 255;

// A key that the input refuses whatever its state: any special key outside the table.
constexpr unsigned refusedkey = 256;

// Special keys become the single codes that the editing table knows; the same codes come
// from the Ctrl letters (Ctrl-N is End, Ctrl-E Ctrl-End, Ctrl-R Ins, ...). Home and
// Ctrl-Home become Ctrl-K and Ctrl-L, which the line refuses like the arrows up and down:
// the editing position moves only by Left, Right and End. The 0 0 that follows a
// Ctrl-Break read by an earlier key loop is a special key like any other and is refused too.
unsigned keycode(const text& key) {
    auto first = static_cast<unsigned char>(key[0]);
    if (first != ctl::special || key.size() < 2) return first;
    switch (static_cast<unsigned char>(key[1])) {
    case scan::left: return ctl::cursorleft;
    case scan::right: return ctl::cursorright;
    case scan::end: return ctl::ctrln;
    case scan::ctrlend: return ctl::ctrle;
    case scan::ins: return ctl::ctrlr;
    case scan::del: return ctl::del;
    case scan::home: return ctl::ctrlk;
    case scan::ctrlhome: return ctl::ctrll;
    case scan::up: return ctl::ctrlcaret;
    case scan::down: return ctl::ctrlunderscore;
    case scan::ctrlleft: return ctl::ctrlb;
    case scan::ctrlright: return ctl::ctrlf;
    case scan::ctrlpgdn: return ctl::ctrla;  // typed into the line as it stands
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

// The bell character is echoed as a beep and takes no cell, so a text's cells and characters part
// ways there.
int cellsbefore(const text& line, std::size_t n) {
    int cells = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (line[i] != ctl::bell) ++cells;
    return cells;
}

// Makes the screen hold the cell at offset, as writing up to it by the rules would: a
// row that fills up ends with a line end, which scrolls from rows 24 and 25.
void runonto(console& c, entryplace& e, int offset) {
    int needed = (e.startcolumn - 1 + offset) / screencolumns + 1;
    while (e.count < needed) {
        int last = e.rows[e.count - 1];
        placecursor(c, last, screencolumns);
        lineend(c);
        if (last >= 24) {
            for (int i = 0; i < e.count; ++i)
                if (e.rows[i] >= 1 && e.rows[i] <= 24) --e.rows[i];
        }
        e.rows[e.count++] = cursorrow(c);
    }
}

// Puts one character of the entry into its cell; the cell after it is reached too, as
// the cursor moves on past a character written in column 80.
void putcell(console& c, entryplace& e, int offset, unsigned ch) {
    runonto(c, e, offset + 1);
    cellplace p = placeof(e, offset);
    if (p.row > 0) putcell(c, p.row, p.column, static_cast<unsigned char>(ch));
}

// Writes the text anew from character from on, blanking the cells that the old text held
// beyond the end of the new one.
void redraw(console& c, entryplace& e, const text& before, const text& after, std::size_t from) {
    int k = cellsbefore(after, from);
    for (std::size_t i = from; i < after.size(); ++i)
        if (after[i] != ctl::bell) putcell(c, e, k++, static_cast<unsigned char>(after[i]));
    for (int oldcells = cellsbefore(before, before.size()); k < oldcells;) putcell(c, e, k++, ' ');
}

void cursorto(console& c, const entryplace& e, const text& line, std::size_t editpos) {
    cellplace p = placeof(e, cellsbefore(line, editpos));
    placecursor(c, p.row, p.column);
}

struct lineeditor {
    console& c;
    entryplace place;
    text line;
    std::size_t editpos = 0;  // the editing position, 0-based: 0 to the length of the line
    bool insert = false;

    bool grows() const { return insert || editpos == line.size(); }

    // A typed character: replaces the one at the editing position or goes in before it.
    void type(unsigned ch) {
        if (grows() && line.size() >= longestline) {
            warningsound(c);
            return;
        }
        text before = line;
        if (grows())
            line.insert(editpos, 1, static_cast<char>(ch));
        else
            line[editpos] = static_cast<char>(ch);
        redraw(c, place, before, line, editpos);
        if (ch == ctl::bell) beep(c);
        ++editpos;
    }

    void change(const text& after, std::size_t from) {
        text before = line;
        line = after;
        redraw(c, place, before, line, from);
    }

    // The blanks up to the next screen column that is a multiple of 8, all or none: the
    // whole Tab is refused with the warning sound when the line would reach 255.
    void tab() {
        cursorto(c, place, line, editpos);
        std::size_t n = 8 - static_cast<std::size_t>((cursorcolumn(c) - 1) % 8);
        std::size_t length = insert ? line.size() + n : std::max(line.size(), editpos + n);
        if (length >= longestline) {
            warningsound(c);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) type(' ');
    }

    // The cursor goes behind the whole text, wherever the editing position stands, and
    // the line ends there.
    void leave() {
        cursorto(c, place, line, line.size());
        lineend(c);
    }
};

// Writes the prompt and lets the user type and edit one line, up to Enter.
text editline(console& c, const text& prompt) {
    writeraw(c, prompt + "? ");
    lineeditor ed{c, {}, {}, 0, false};
    ed.place.startcolumn = cursorcolumn(c);
    ed.place.rows[0] = cursorrow(c);
    ed.place.count = 1;
    for (;;) {
        showcursor(c, true, ed.insert ? cursorshape::halfblock : cursorshape::underline);
        text key = waitkey(c);
        showcursor(c, false);
        unsigned k = keycode(key);
        switch (k) {
        case ctl::enter:
            ed.leave();
            refreshscreen(c, false);
            return ed.line;
        case ctl::ctrlbreak:
            // Ctrl-Break's 0 0 would come next; the input ends here, so it is dropped.
            dropbreaktail(c);
            ed.leave();
            writeraw(c, "*Break");
            refreshscreen(c, true);
            throw breakend{};
        case ctl::backspace:  // at the start of the line, Backspace and Del at its end do nothing
            if (ed.editpos > 0) {
                --ed.editpos;
                ed.change(text(ed.line).erase(ed.editpos, 1), ed.editpos);
            }
            break;
        case ctl::del:
            if (ed.editpos < ed.line.size()) ed.change(text(ed.line).erase(ed.editpos, 1), ed.editpos);
            break;
        case ctl::cursorleft:
            ed.insert = false;
            if (ed.editpos > 0) --ed.editpos;
            break;
        case ctl::cursorright:
            ed.insert = false;
            if (ed.editpos < ed.line.size()) ++ed.editpos;
            break;
        case ctl::ctrln:
            ed.insert = false;
            ed.editpos = ed.line.size();
            break;
        case ctl::ctrle:
            ed.insert = false;
            ed.change(ed.line.substr(0, ed.editpos), ed.editpos);
            break;
        case ctl::ctrlr:
            ed.insert = !ed.insert;
            break;
        case ctl::escape:
            ed.insert = false;
            ed.change(text(), 0);
            ed.editpos = 0;
            break;
        case ctl::tab:
            ed.tab();
            break;
        case ctl::ctrlb:
        case ctl::ctrlf:
        case ctl::linefeed:
        case ctl::ctrlk:
        case ctl::ctrll:
        case ctl::ctrlcaret:
        case ctl::ctrlunderscore:
        case refusedkey:
            warningsound(c);
            break;
        default:
            ed.type(k);
            break;
        }
        cursorto(c, ed.place, ed.line, ed.editpos);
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
        writetext(c, "?Redo from start", thenlineend);
    }
}

int16 inputinteger(console& c, const text& prompt) {
    cursorhider hider{c};
    for (;;) {
        numberanswer a = parsenumberanswer(editline(c, prompt));
        if (a.result == answerresult::value) return a.value;
        if (a.result == answerresult::overflow) writetext(c, "Overflow", thenlineend);
        writetext(c, "?Redo from start", thenlineend);
    }
}
