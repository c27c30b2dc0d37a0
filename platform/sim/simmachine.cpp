/*
 * Plays the screen and keyboard for tests, without real hardware or waiting. The display keeps the
 * last picture, which the text functions turn into strings to compare. Key presses wait in a queue
 * that poll empties, and idle refills it by running script steps.
 */
#include "platform/sim/simmachine.h"

int simdisplay::present(const screenimage& image, bool now) {
    shown = image;
    ++presents;
    if (now) ++drawings;
    // 0 asks the caller to keep back no pictures, so presents counts them all.
    return 0;
}

std::string rowtext(const screenimage& image, int row) {
    std::string r;
    // Rows count from 1 here, as on the PC, but from 0 in cells.
    for (int col = 0; col < screencolumns; ++col)
        r += static_cast<char>(image.cells[row - 1][col].ch);
    return r;
}

std::string screentext(const screenimage& image) {
    std::string s;
    for (int row = 1; row <= screenrows; ++row) {
        s += rowtext(image, row);
        if (row < screenrows) s += '\n';
    }
    return s;
}

std::string attributetext(const screenimage& image) {
    std::string s;
    for (int row = 0; row < screenrows; ++row) {
        for (int col = 0; col < screencolumns; ++col) {
            auto a = image.cells[row][col].attr;
            s += a == 7 ? '.' : a == 112 ? 'R' : '?';
        }
        if (row < screenrows - 1) s += '\n';
    }
    return s;
}

bool simkeyboard::poll(pckey& key) {
    if (queue.empty()) return false;
    key = queue.front();
    queue.pop_front();
    return true;
}

void simkeyboard::idle(std::int64_t deadline) {
    ++waits;
    if (queue.empty() && !stop) {
        if (script.empty()) throw scriptended{describe ? describe() : std::string()};
        // The step is taken off the script before it runs, so it may itself add or remove steps.
        auto step = std::move(script.front());
        script.pop_front();
        step();
    }
    // A step that queued no key and set no stop lets the clock jump to the deadline, so timed work
    // goes on.
    if (queue.empty() && !stop) clk.sleepuntil(deadline);
}

void simkeyboard::type(const std::string& characters) {
    for (char ch : characters) {
        pckey k;
        k.ch = static_cast<std::uint8_t>(ch);
        queue.push_back(k);
    }
}

void simkeyboard::special(std::uint8_t scan) {
    pckey k;
    k.ch = 0;
    k.scan = scan;
    queue.push_back(k);
}

void simkeyboard::ctrlbreak() {
    pckey k;
    k.ctrlbreak = true;
    // The break waits its turn behind keys queued earlier.
    queue.push_back(k);
}
