// The scanner's searches through any bytes: every kernel the processor runs against the
// plain loops, byte for byte. The first two bytes place the stop and pick the lookahead;
// the rest is searched from each of the first 33 places on, so that every vector width
// meets the text at every alignment and its last characters at every length.
#include <algorithm>
#include <string>

#include "base/vectors.h"
#include "tests/support/plainsearch.h"
#include "tests/fuzz/checks.h"

std::string checksearch(std::string_view input) {
    if (input.size() < 2) return "";
    auto stopat = static_cast<unsigned char>(input[0]);
    std::ptrdiff_t lookahead = 5 + static_cast<unsigned char>(input[1]) % 20;
    // The text and, after it, the five characters a turn may look at past a line end that
    // the lookahead lets through: blanks, the hardest case.
    std::string text(input.substr(2));
    std::size_t length = text.size();
    text += std::string(5, ' ');
    for (std::size_t from = 0; from <= 32 && from <= length; ++from) {
        const char* p = text.data() + from;
        const char* end = text.data() + length;
        const char* stop = p + (stopat < 255 ? std::min<std::ptrdiff_t>(stopat, end - p) : end - p);
        lineturn want = plainturn(p, end, stop, lookahead);
        bool ended = plainend(p, static_cast<std::size_t>(end - p));
        for (const vectorkernel& k : vectorkernels()) {
            std::string where = std::string(k.name) + " from " + std::to_string(from);
            lineturn have = k.turn(p, end, stop, lookahead);
            if (have.at != want.at) return where + ": the turn differs";
            if (have.linestart != want.linestart) return where + ": the line start differs";
            if (k.endcharacter(p, static_cast<std::size_t>(end - p)) != ended)
                return where + ": the end character test differs";
            std::string copy(static_cast<std::size_t>(end - p), '\0');
            if (k.copyend(copy.data(), p, copy.size()) != ended)
                return where + ": the end character test while copying differs";
            if (copy != std::string_view(p, copy.size())) return where + ": the copy differs";
        }
    }
    return "";
}
