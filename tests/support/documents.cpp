/*
 * Grows one reproducible text from a seed: a heading, paragraphs until the wanted size is passed,
 * the end mark, then zero bytes and, if asked for, stale text. The public function makes a fresh
 * generator for each document and calls it once, since out is never cleared. The helpers share one
 * random engine, so adding, dropping or reordering a draw changes everything generated after it.
 */
#include "tests/support/documents.h"

#include <random>
#include <string>

namespace {

const char* const words[] = {
    "the", "garden", "club", "meets", "on", "Tuesday", "evening", "and", "every", "member",
    "is", "asked", "to", "bring", "a", "plant", "for", "the", "table", "committee", "agreed",
    "that", "roses", "need", "more", "water", "in", "summer", "than", "most", "people",
    "think", "minutes", "were", "read", "signed", "treasurer", "reported", "balance", "of",
    "pounds", "letter", "from", "secretary", "about", "hall", "roof", "which", "still",
    "leaks", "when", "it", "rains", "hard", "boat", "harbour", "lamp", "quay", "night",
};

class generator {
public:
    generator(std::uint32_t seed, const documentshape& s) : random(seed), shape(s) {}

    std::string document() {
        out += "          A DOCUMENT OF OUR OWN\r\n\r\n";
        // The size is tested only between rounds, so the text may overshoot by a round. A size no
        // larger than the heading gives no paragraphs at all.
        while (static_cast<long>(out.size()) < shape.bytes) {
            if (shape.oddities) oddline();
            paragraph();
            if (below(3) == 0) out += "\r\n";
        }
        out += '\x1a';
        // A negative count means 0 to 299 zeros, drawn from the seed; a fixed count takes no draw.
        int zeros = shape.zerosafterend >= 0 ? shape.zerosafterend : below(300);
        out.append(static_cast<std::size_t>(zeros), '\0');
        if (shape.textafterend) {
            // Copies up to 599 bytes from a third of the way in, so what lies behind the end mark
            // looks like real text.
            std::string old = out.substr(out.size() / 3, static_cast<std::size_t>(below(600)));
            out += old;
        }
        return out;
    }

private:
    // Gives 0 to n - 1; n must be positive. The plain remainder is used because the standard fixes
    // the engine's sequence but not that of its distributions.
    int below(int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); }

    std::string digits(int count) {
        // The first digit is 1 to 9, so a number never starts with zero.
        std::string d(1, static_cast<char>('1' + below(9)));
        while (static_cast<int>(d.size()) < count) d += static_cast<char>('0' + below(10));
        return d;
    }

    // Lines that look almost like paragraph starts.
    void oddline() {
        // Cases 0 to 5 add a line; 6 to 11 fall to the default, so about half the calls add
        // nothing.
        switch (below(12)) {
        case 0: out += "      A six-blank line\r\n"; break;
        case 1: out += "       Seven blanks here\r\n"; break;
        case 2: out += "     \r\n"; break;
        case 3: out += "      \r\n"; break;
        case 4: out += "    Four blanks\r\n"; break;
        case 5: out += "     \x8d\x8a"; break;
        default: break;
        }
    }

    std::string oldnumber() {
        if (below(100) >= shape.numberedpercent) return "";
        if (!shape.oddities) return digits(1 + below(4)) + ".  ";
        switch (below(10)) {
        case 0: return digits(1 + below(12)) + ".  ";
        // The byte 174 is a period (46) with bit 7 set.
        case 1: return digits(1 + below(3)) + "\xae  ";
        case 2: return digits(1 + below(3)) + ". ";
        case 3: return digits(1) + "." + digits(1) + " ";
        case 4: return digits(4) + " ";
        case 5: return "...";
        default: return digits(1 + below(5)) + ".  ";
        }
    }

    void paragraph() {
        std::string line = "     " + oldnumber();
        int count = 8 + below(60);
        for (int w = 0; w < count; ++w) {
            std::string word = words[below(static_cast<int>(std::size(words)))];
            // A line holds at most 65 characters before a soft break: at 60, "water" would make 66
            // and wraps, while "in" makes 63 and stays. The second test keeps the five leading
            // blanks from being sent out alone.
            if (line.size() + word.size() + 1 > 65 && line.size() > 5) {
                out += line + "\x8d\x8a";
                line.clear();
            }
            if (!line.empty() && line.back() != ' ') line += ' ';
            line += word;
        }
        out += line + ".\r\n";
    }

    std::mt19937 random;
    documentshape shape;
    std::string out;
};

}  // namespace

std::string wordstardocument(std::uint32_t seed, const documentshape& shape) {
    return generator(seed, shape).document();
}

documentshape benchmarkshape(long bytes) {
    documentshape shape;
    shape.bytes = bytes;
    shape.oddities = false;
    shape.numberedpercent = 50;
    shape.zerosafterend = 0;
    return shape;
}

const std::string& shortletter() {
    static const std::string letter = "Dear all\r\n     1.  The first.\r\n     The second.\r\n\x1a";
    return letter;
}
