// The steps that the numbering and the unnumbering rule share: the lookahead, the test of a
// line's indent, the old number and its removal, the six-space list, the progress line and
// the move of the line on to writestring. Its calls throw as copy/copycontext.h says; those
// that take no context throw nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "copy/copycontext.h"
#include "copy/writeout.h"

enum class lineindent : unsigned char { none, sixblanks, paragraph };

// The most digits an old number has: a longer run of digits is no number of ours.
constexpr int maxolddigits = 10;

// Sets needmore. False when the rule is to return at once: fewer than 18 characters follow
// the line end and the input goes on. Inline, as the next two: they run for every line.
inline bool enoughtext(scanstate& sc) {
    if (sc.liner().length() - sc.check < lookaheadlength) {
        sc.needmore = true;
        return sc.atend;
    }
    sc.needmore = false;
    return true;
}

// Whether the five characters from p are blanks: the start of a paragraph or a six-blank line.
inline bool fiveblanks(const char* p) {
    // The first four as one word: each of its bytes a blank, whatever their order.
    std::uint32_t four;
    std::memcpy(&four, p, sizeof four);
    return four == 0x20202020u && p[4] == ' ';
}

// The line after check: five blanks and then a character that is neither a blank nor 13
// nor 10 is a paragraph; six blanks and no seventh are noted; anything else is neither.
lineindent indentnearend(const scanstate& sc);
inline lineindent indentafter(const scanstate& sc) {
    if (sc.liner().length() - sc.check < doc::indent + 2) return indentnearend(sc);
    const char* p = sc.liner().data() + sc.check;  // the first character after the line end
    if (!fiveblanks(p)) return lineindent::none;
    const char next = p[doc::indent];
    if (next == doc::blank) return p[doc::indent + 1] == doc::blank ? lineindent::none : lineindent::sixblanks;
    if (next == doc::linefeed || next == doc::carriagereturn) return lineindent::none;
    return lineindent::paragraph;
}

// A line end that both rules only move on, which the scanner does without calling them:
// the lookahead is there and the next line does not begin with five blanks.
inline bool plainlineend(const scanstate& sc) {
    return sc.liner().length() - sc.check >= lookaheadlength && !fiveblanks(sc.liner().data() + sc.check);
}

// A line end at check with the whole lookahead after it, that writestring can take the
// line up to: there neither rule's steps for a paragraph can fail but for the copy's writes.
// Inline, as the next two: they run for every paragraph.
inline bool roomyturn(const scanstate& sc) {
    return sc.liner().length() - sc.check >= lookaheadlength &&
           sc.writestring().length() + sc.check <= maxtextlength;
}

// The digits of an old number that begins at p, right after a paragraph's five blanks, where
// all of its digits, and the character after them, lie inside liner: 1 to 10 digits and a
// period (46, or 174 as WORDSTAR may store it) after them; 0 when there is none.
inline int olddigitsat(const char* p) {
    int d = 0;
    while (d <= maxolddigits && p[d] >= '0' && p[d] <= '9') ++d;
    const auto period = static_cast<unsigned char>(p[d]);
    return d > 0 && d <= maxolddigits && (period == doc::period || period == doc::softperiod) ? d : 0;
}

// indentafter and olddigits at such a line end in one look: -1 when the line after it is no
// paragraph (or only a six-blank line), else the characters of its old number after the five
// blanks, its digits, period and the two after it (0 when it carries none).
inline int paragraphnumberafter(const scanstate& sc) {
    const char* p = sc.liner().data() + sc.check;  // the first character after the line end
    const char next = p[doc::indent];
    if (!fiveblanks(p) || next == doc::blank || next == doc::linefeed || next == doc::carriagereturn) return -1;
    const int d = olddigitsat(p + doc::indent);
    return d > 0 ? d + 3 : 0;
}

// moveline at such a line end: nothing there can fail.
inline void movelinequickly(copycontext& c) {
    scanstate& sc = c.scan;
    sc.store.movesplitunchecked(sc.check);
    if (sc.writestring().length() >= sc.flushlength) flushrecords(c);
}

// A paragraph's edit where the copy is gathered in pieces (scanstate::gathered): writestring
// and liner up to position upto go on to the copy with t after them, and liner goes on after
// position resume, nothing moving in the store. Its write fails as the records' would.
inline void editgathering(copycontext& c, int upto, std::string_view t, int resume) {
    scanstate& sc = c.scan;
    const auto run = static_cast<std::size_t>(sc.writestring().length() + upto);
    char* to = nullptr;
    attempt(c.route, c.sites.flushwrite, [&] { to = c.files.gatherbytes(recordfile::copy, run + t.size()); });
    std::memcpy(to, sc.writestring().data(), run);
    if (!t.empty()) copyshort(to + run, t.data(), t.size());
    sc.store.dropthrough(resume);
}

// The digits of an old number: 1 to 10 digits after the five blanks and a period (46, or
// 174 as WORDSTAR may store it) after them; 0 when the paragraph carries none.
int olddigits(const scanstate& sc);

// Cuts the old number of digits digits, its period and the two characters after it. When
// the period lies within the last two characters of liner, four blanks are appended and the
// cut made again: a number cut short by the end of the text is mended, in every copy.
void removeoldnumber(copycontext& c, int digits);

// Notes a six-blank line; the list keeps its first 1000 entries.
void notesixblanks(copycounts& r, int16 value);

// The progress line, where there is one to show.
inline void showprogress(copycontext& c, std::string_view label, int number) {
    if (c.progress != nullptr) c.progress->show(label, number);
}

// Moves liner up to and including the line end at check on to writestring and writes the
// whole records.
inline void moveline(copycontext& c) {
    scanstate& sc = c.scan;
    // Only a writestring grown longer than a text can be makes the move fail; the records
    // are written each under their own failure site.
    if (sc.writestring().length() + sc.check > maxtextlength)
        attempt(c.route, c.sites.rulemove, [&] { sc.liner().movefront(sc.check); });
    else
        sc.liner().movefront(sc.check);
    if (sc.writestring().length() >= sc.flushlength) flushrecords(c);
}
