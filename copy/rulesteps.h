// The steps that the numbering and the unnumbering rule share: the lookahead, the test of a
// line's indent, the old number and what replaces it, the six-space list, the progress line
// and the move of the line on to writestring; and the paragraph step made of them, which
// each rule takes with what it puts in place of an old number. Its calls throw as
// copy/copycontext.h says; those that take no context throw nothing.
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
    if (sc.writestring().length() >= c.out.flushlength()) c.out.flush(c);
}

// A line end handed to a rule, the rule being what it puts in place of a paragraph's number:
//   bool edits() const: whether paragraphs are still edited;
//   int16 noted() const: the value a six-blank line is noted with;
//   std::string_view replacement(): what stands after the five blanks in place of the old
//     number (its digits, period and the two characters after them), or after the blanks
//     where there is none;
//   int count(): counts the paragraph; the number the progress line then shows;
//   label: the progress line's text before that number.
// Where no progress line is shown and nothing but the copy's writes can fail, the edit is made
// as the line goes on to the copy; else each step fails at its own site.
template <class rule>
void paragraphstep(copycontext& c, rule& r);

// The paragraph's old number replaced, each step at its own site. After a failure of the
// count that the route answers with a retry, the replacement is put in again, as it stands
// then, where it did not go in with the cut of the old number.
template <class rule>
void replacenumber(copycontext& c, rule& r) {
    scanstate& sc = c.scan;
    const int digits = olddigits(sc);
    const int at = sc.check + doc::indent + 1;  // the first position after the five blanks
    std::string_view t = r.replacement();
    bool placed = false;
    if (digits > 0) {
        // Where neither the cut nor the replace can fail, both in one move.
        const int to = at + digits + 2;
        const int grown = sc.liner().length() - (digits + 3) + static_cast<int>(t.size());
        if (to <= sc.liner().length() && grown <= maxtextlength) {
            if (t.empty())
                sc.liner().cut(at, to);  // nothing in its place
            else
                sc.liner().splice(at, to, t);
            placed = true;
        } else {
            removeoldnumber(c, digits);
        }
    }
    bool first = true;
    attempt(c.route, c.sites.rulecount, [&] {
        if (!placed) sc.liner().insert(at, first ? t : r.replacement());
        placed = false;
        first = false;
        showprogress(c, rule::label, r.count());
    });
}

// The steps one by one.
template <class rule>
void paragraphsteps(copycontext& c, rule& r) {
    scanstate& sc = c.scan;
    if (!enoughtext(sc)) return;
    switch (indentafter(sc)) {
    case lineindent::sixblanks:
        if (r.edits()) notesixblanks(c.counts, r.noted());
        break;
    case lineindent::paragraph:
        if (r.edits()) replacenumber(c, r);
        break;
    case lineindent::none:
        break;
    }
    moveline(c);
}

template <class rule>
inline void paragraphstep(copycontext& c, rule& r) {
    scanstate& sc = c.scan;
    if (c.progress == nullptr && r.edits() && roomyturn(sc)) {
        const int old = paragraphnumberafter(sc);
        if (old >= 0 && c.out.edit(c, sc.check + doc::indent, old, r.replacement())) {
            r.count();
            sc.needmore = false;
            return;
        }
    }
    paragraphsteps(c, r);
}
