// The keys of the PC keyboard as the programs read them: a special key comes as code 0
// followed by its scan code; the control characters are the codes the line input and the
// key loops act on.
#pragma once

namespace scan {

enum code : unsigned char {
    ctrlat = 3,  // Ctrl-@, the NUL character
    shifttab = 15,
    altq = 16,  // Alt with a letter: the letter key's scan code, by the keyboard's rows
    alta = 30,  // from Q, A and Z on
    altz = 44,
    f1 = 59,  // f2 to f10 follow
    f10 = 68,
    home = 71,
    up = 72,
    pgup = 73,
    left = 75,
    right = 77,
    end = 79,
    down = 80,
    pgdn = 81,
    ins = 82,
    del = 83,
    ctrlleft = 115,
    ctrlright = 116,
    ctrlend = 117,
    ctrlpgdn = 118,
    ctrlhome = 119,
    alt1 = 120,  // alt2 to alt9 follow, then alt0
    alt0 = 129,
    ctrlpgup = 132,
    f11 = 133,
    f12 = 134,
};

// The scan code of Alt with a letter (either case) or a digit, 0 for any other character.
inline unsigned char withalt(char32_t c) {
    static const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const unsigned char firsts[] = {altq, alta, altz};
    if (c >= 'a' && c <= 'z') c -= 32;
    if (c >= 'A' && c <= 'Z')
        for (int r = 0; r < 3; ++r)
            for (int i = 0; rows[r][i] != 0; ++i)
                if (static_cast<char32_t>(rows[r][i]) == c) return static_cast<unsigned char>(firsts[r] + i);
    if (c >= '1' && c <= '9') return static_cast<unsigned char>(alt1 + (c - '1'));
    if (c == '0') return alt0;
    return 0;
}

}  // namespace scan

namespace ctl {

enum code : unsigned char {
    special = 0,  // the first of the two codes of a special key
    ctrla = 1,
    ctrlb = 2,
    ctrlbreak = 3,  // Ctrl-C
    ctrle = 5,
    ctrlf = 6,
    bell = 7,
    backspace = 8,
    tab = 9,
    linefeed = 10,
    ctrlk = 11,
    ctrll = 12,
    enter = 13,
    ctrln = 14,
    ctrlr = 18,
    ctrlz = 26,
    escape = 27,
    ctrlbackslash = 28,
    ctrlrightbracket = 29,
    ctrlcaret = 30,
    ctrlunderscore = 31,
    del = 127,
    // What the screen's writing makes of some of them.
    formfeed = ctrll,             // clears the screen
    cursorright = ctrlbackslash,  // moves the cursor on one column
    cursorleft = ctrlrightbracket,  // moves the cursor back one column
};

}  // namespace ctl
