// A text whose front moves: the scanner's buffers take text off their front line by line
// and have it appended at their end, so the front is a read offset that compacts rarely.
#pragma once

#include <cstring>
#include <string>

#include "common/text.h"

class textbuffer {
public:
    textbuffer() { clear(); }

    int length() const { return static_cast<int>(store.size() - front); }
    bool empty() const { return store.size() == front; }
    const char* data() const { return store.data() + front; }
    // The code at position pos (1-based); the caller keeps pos inside the buffer.
    unsigned at(int pos) const {
        return static_cast<unsigned char>(store[front + static_cast<std::size_t>(pos - 1)]);
    }
    text str() const { return store.substr(front); }

    void clear() {
        store.assign(headroom, ' ');
        front = headroom;
    }

    // A join longer than a text can be fails with 5, as every text join does.
    void append(const char* p, int n) {
        if (length() + n > maxtextlength) throw failure{5};
        store.append(p, static_cast<std::size_t>(n));
    }
    void append(const text& t) { append(t.data(), static_cast<int>(t.size())); }

    // Moves the first n characters to the end of another buffer.
    void movefront(int n, textbuffer& to) {
        to.append(data(), n);
        dropfront(n);
    }

    void dropfront(int n) {
        front += static_cast<std::size_t>(n);
        // Moving the rest to the start costs no more than what was dropped since the last
        // time, so a buffer read from the front stays linear in what passes through it.
        if (front == store.size()) {
            clear();
        } else if (front >= 2 * headroom && front - headroom >= store.size() - front) {
            store.erase(0, front - headroom);
            front = headroom;
        }
    }

    // Cuts positions from to to (inclusive) out. The cuts of the paragraph rules lie near
    // the front, so the text before the cut moves up rather than the rest moving down.
    void cut(int from, int to) {
        auto count = static_cast<std::size_t>(to - from + 1);
        char* base = store.data() + front;
        std::memmove(base + count, base, static_cast<std::size_t>(from - 1));
        front += count;
    }

    // Puts t in place of the character at pos.
    void replace(int pos, const text& t) {
        if (t.empty()) {
            cut(pos, pos);
            return;
        }
        std::size_t grow = t.size() - 1;
        if (length() + static_cast<int>(grow) > maxtextlength) throw failure{5};
        if (front >= grow) {
            front -= grow;
            char* base = store.data() + front;
            std::memmove(base, base + grow, static_cast<std::size_t>(pos - 1));
            std::memcpy(base + pos - 1, t.data(), t.size());
        } else {
            store.replace(front + static_cast<std::size_t>(pos - 1), 1, t);
        }
    }

private:
    // Room kept before the front for what the rules insert ahead of the text that follows.
    static constexpr std::size_t headroom = 32;
    std::string store;
    std::size_t front = 0;
};
