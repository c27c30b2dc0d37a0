// The scanner's two texts in one store: writestring, scanned and waiting to be written,
// stands right before liner, read and not yet scanned, so moving a line on is moving a mark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/rawbytes.h"
#include "base/text.h"

// Copies n characters, as std::memcpy does; a paragraph number's few characters as two
// words that may overlap, without a call.
inline void copyshort(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else {
        std::memcpy(to, from, n);
    }
}

// [front, split) is writestring, [split, end) is liner. Records are written off the front
// and documents read on at the end; the store compacts rarely, so a document passes through
// it in time linear in its length.
class scanstore {
public:
    scanstore() { clear(); }

    int writelength() const { return static_cast<int>(split - front); }
    int linerlength() const { return static_cast<int>(used - split); }
    const char* writedata() const { return bytes.data() + front; }
    const char* linerdata() const { return bytes.data() + split; }

    void clear() {
        bytes.grow(headroom, 0);
        std::memset(bytes.data(), ' ', headroom);
        used = front = split = headroom;
    }

    // Every join longer than a text can be fails with 5, as text joins do.
    void linerappend(const char* p, int n) { std::memcpy(linerextend(n), p, static_cast<std::size_t>(n)); }
    // Lengthens liner by n characters that the caller fills in at once, before any other
    // operation on the store: where they begin.
    char* linerextend(int n) {
        if (linerlength() + n > maxtextlength) throw failure{err::illegalcall};
        return grow(static_cast<std::size_t>(n));
    }
    // Takes the last n characters off liner.
    void linertrim(int n) { used -= static_cast<std::size_t>(n); }
    void writeappend(const char* p, int n) {
        if (writelength() + n > maxtextlength) throw failure{err::illegalcall};
        opengap(split, static_cast<std::size_t>(n));
        std::memcpy(bytes.data() + split, p, static_cast<std::size_t>(n));
        split += static_cast<std::size_t>(n);
    }

    // The first n characters of liner become the last of writestring.
    void movesplit(int n) {
        if (writelength() + n > maxtextlength) throw failure{err::illegalcall};
        split += static_cast<std::size_t>(n);
    }

    // movesplit where writestring is known to take the n characters.
    void movesplitunchecked(int n) { split += static_cast<std::size_t>(n); }

    // writestring and the first n characters of liner go: the copy has them, or they are cut.
    void dropthrough(int n) {
        split += static_cast<std::size_t>(n);
        dropwrite(writelength());
    }

    void dropwrite(int n) {
        front += static_cast<std::size_t>(n);
        if (front == used) {
            used = front = split = headroom;
        } else if (front > headroom && front - headroom >= std::max<std::size_t>(used - front, compactstep)) {
            // (An insertion may have taken the front into the headroom.)
            // What is left moves to the start no more often than once for every compactstep
            // characters written, and never moves more than were written since the last time.
            std::size_t gone = front - headroom;
            std::memmove(bytes.data() + headroom, bytes.data() + front, used - front);
            used -= gone;
            split -= gone;
            front = headroom;
        }
    }

    // Puts t in place of positions from to to (inclusive) of liner, moving what stands
    // before them, or the rest of liner where that is the shorter, as a cut and a replace
    // of one character would in one move. The caller keeps to inside liner and liner
    // within a text's length.
    void linersplice(int from, int to, std::string_view t) {
        auto count = static_cast<std::size_t>(to - from + 1);
        auto before = split - front + static_cast<std::size_t>(from - 1);
        bool ahead = before <= used - front - before - count;
        if (t.size() == count) {
            // A number as long as the old one: nothing moves.
        } else if (t.size() < count && ahead) {
            std::size_t shrink = count - t.size();
            char* base = bytes.data() + front;
            std::memmove(base + shrink, base, before);
            front += shrink;
            split += shrink;
        } else if (std::size_t more = t.size() - count; t.size() > count && ahead && front >= more) {
            front -= more;
            split -= more;
            char* base = bytes.data() + front;
            std::memmove(base, base + more, before);
        } else {
            replacetail(front + before, count, t);
            return;
        }
        copyshort(bytes.data() + front + before, t.data(), t.size());
    }

    // Puts t over the characters of liner from position from on, as many as it has: nothing
    // moves. The caller keeps them inside liner.
    void linerover(int from, std::string_view t) {
        copyshort(bytes.data() + split + static_cast<std::size_t>(from - 1), t.data(), t.size());
    }

    // Cuts positions from to to (inclusive) of liner out, moving what stands before them, or
    // the rest of liner where that is the shorter: a cut never needs more space.
    void linercut(int from, int to) {
        const auto count = static_cast<std::size_t>(to - from + 1);
        const auto before = split - front + static_cast<std::size_t>(from - 1);
        const std::size_t after = used - front - before - count;
        char* base = bytes.data();
        if (before <= after) {
            std::memmove(base + front + count, base + front, before);
            front += count;
            split += count;
        } else {
            std::memmove(base + front + before, base + front + before + count, after);
            used -= count;
        }
    }

    // Puts t before position pos of liner (one past its end: after it), moving what stands
    // before, or the rest of liner where that is the shorter. Fails with 5 where liner would
    // grow longer than a text can be, changing nothing.
    void linerinsert(int pos, std::string_view t) {
        const std::size_t more = t.size();
        if (more == 0) return;
        if (linerlength() + static_cast<int>(more) > maxtextlength) throw failure{err::illegalcall};
        auto before = split - front + static_cast<std::size_t>(pos - 1);
        if (front >= more && before <= used - front - before) {
            front -= more;
            split -= more;
            char* base = bytes.data() + front;
            std::memmove(base, base + more, before);
            copyshort(base + before, t.data(), t.size());
        } else {
            replacetail(front + before, 0, t);
        }
    }

private:
    // n characters more at the end: where they begin. The space grows, not filled in, only
    // past the most the store has ever held.
    char* grow(std::size_t n) {
        if (bytes.size() - used < n) widen(n);
        char* at = bytes.data() + used;
        used += n;
        return at;
    }
    [[gnu::noinline, gnu::cold]] void widen(std::size_t n) { bytes.grow(std::max(used + n, 2 * bytes.size()), used); }
    // n characters more at at, those from at on moving up.
    void opengap(std::size_t at, std::size_t n) {
        std::size_t end = used;
        grow(n);
        std::memmove(bytes.data() + at + n, bytes.data() + at, end - at);
    }
    // t in place of the count characters at at, the rest of liner moving up or down. Inline:
    // an edit that moves the rest of liner runs it for most paragraphs.
    [[gnu::always_inline]] void replacetail(std::size_t at, std::size_t count, std::string_view t) {
        if (t.size() > count) {
            opengap(at + count, t.size() - count);
        } else {
            std::memmove(bytes.data() + at + t.size(), bytes.data() + at + count, used - at - count);
            used -= count - t.size();
        }
        if (!t.empty()) copyshort(bytes.data() + at, t.data(), t.size());
    }

    // Room kept before the front for what the rules insert ahead of the text that follows.
    static constexpr std::size_t headroom = 32;
    static constexpr std::size_t compactstep = 16384;
    // The store's space: [0, used) holds the headroom and the two texts, and what lies
    // after is kept for the documents to come.
    rawbytes<char> bytes;
    std::size_t used = 0;
    std::size_t front = 0;
    std::size_t split = 0;
};

// The two texts as the scanner and the rules see them: views of their parts of a store,
// made when they are asked for and never kept, so the store may be copied like any value.
// Over a const store only the reading operations compile. What both views read comes from
// the store's length and data of their text.
template <class store, int (scanstore::*lengthof)() const, const char* (scanstore::*dataof)() const>
class storetext {
public:
    explicit storetext(store& s) : bytes(s) {}

    int length() const { return (bytes.*lengthof)(); }
    bool empty() const { return length() == 0; }
    const char* data() const { return (bytes.*dataof)(); }
    text str() const { return text(data(), static_cast<std::size_t>(length())); }

protected:
    store& bytes;
};

template <class store>
class writestringview : public storetext<store, &scanstore::writelength, &scanstore::writedata> {
public:
    using writestringview::storetext::storetext;

    void append(std::string_view t) { this->bytes.writeappend(t.data(), static_cast<int>(t.size())); }
    void dropfront(int n) { this->bytes.dropwrite(n); }
};

template <class store>
class linerview : public storetext<store, &scanstore::linerlength, &scanstore::linerdata> {
public:
    using linerview::storetext::storetext;

    // The code at position pos (1-based); the caller keeps pos inside liner.
    unsigned at(int pos) const {
        return static_cast<unsigned char>(this->data()[static_cast<std::size_t>(pos - 1)]);
    }

    void append(const char* p, int n) { this->bytes.linerappend(p, n); }
    void append(std::string_view t) { append(t.data(), static_cast<int>(t.size())); }
    // n characters more at the end, for the caller to fill in at once: where they begin.
    char* extend(int n) { return this->bytes.linerextend(n); }
    void trim(int n) { this->bytes.linertrim(n); }
    // Moves the first n characters on to the end of writestring, which stands right before.
    void movefront(int n) { this->bytes.movesplit(n); }
    void cut(int from, int to) { this->bytes.linercut(from, to); }
    void insert(int pos, std::string_view t) { this->bytes.linerinsert(pos, t); }
    void splice(int from, int to, std::string_view t) { this->bytes.linersplice(from, to, t); }
};
