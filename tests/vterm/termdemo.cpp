// A small program on the real terminal for the end-to-end tests: PC glyphs, reverse and coloured text,
// the hidden cursor, a line typed key by key and echoed, and the terminal given back; with
// the argument "rows", a screen with text on every one of its 25 rows.
#include <string>

#include "console/console.h"
#include "platform/terminal/machine.h"

namespace {

int demo(terminalmachine& m) {
    console c(m.screen, m.keys, m.clock, m.sound);
    try {
        setupconsole(c);
        writetext(c, "Glyphs: ", false);
        writetext(c, text{'\1', static_cast<char>(176), static_cast<char>(219)}, true);
        placecursor(c, 3, 1);
        setcolors(c, 0, 7);
        writetext(c, "REVERSE TEXT", false);
        setcolors(c, 14, 1);
        placecursor(c, 4, 1);
        writetext(c, "COLOUR", false);
        setcolors(c, 7, 0);
        placecursor(c, 5, 1);
        writetext(c, "Type a line: ", false);
        text line;
        for (;;) {
            text k = waitkey(c);
            unsigned first = static_cast<unsigned char>(k[0]);
            if (first == 13) break;
            if (first == 3) {
                lineend(c);
                writetext(c, "*Break", true);
                refreshscreen(c, true);
                m.keeppicture = true;
                return 1;
            }
            if (first == 0) {
                // A special key is shown by its scan code, and is not part of the line.
                placecursor(c, 9, 1);
                writetext(c, "Key 0/" + std::to_string(static_cast<unsigned char>(k[1])) + "   ", false);
                placecursor(c, 5, 14 + static_cast<int>(line.size()));
                continue;
            }
            if (first == 7) beep(c);
            line += k;
            writetext(c, k, false);
        }
        placecursor(c, 7, 1);
        writetext(c, "You typed: " + line, true);
        writetext(c, "Press a key to end.", false);
        waitkey(c);
        lineend(c);
        showcursor(c, true);
        refreshscreen(c, true);
        return 0;
    } catch (const stoprequest&) {
        return 3;
    }
}

// "row 1" to "row 25", each on its row, until a key; the key on row 25; then, after a
// key, one line on a cleared screen until a key.
int rows(terminalmachine& m) {
    console c(m.screen, m.keys, m.clock, m.sound);
    try {
        setupconsole(c);
        for (int r = 1; r <= 25; ++r) {
            placecursor(c, r, 1);
            writetext(c, "row " + std::to_string(r), false);
        }
        text k = waitkey(c);
        placecursor(c, 25, 1);
        writetext(c, "key " + k, false);
        waitkey(c);
        clearscreen(c);
        placecursor(c, 12, 1);
        writetext(c, "cleared", false);
        waitkey(c);
        return 0;
    } catch (const stoprequest&) {
        return 3;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool full = argc > 1 && std::string(argv[1]) == "rows";
    return runonterminal("termdemo", full ? rows : demo);
}
