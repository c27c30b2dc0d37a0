// The documents of the program benchmarks and the copies they must give: a WORDSTAR
// document of about a given size, and either program's copy of a document as the
// in-process scanner and rule make it on the simulated machine.
//
//   benchdoc document OUT BYTES SEED
//   benchdoc parno IN OUT [first number]
//   benchdoc stripno IN OUT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/transform.h"

namespace {

const char* const words[] = {
    "the", "parish", "council", "met", "on", "Monday", "evening", "and", "every", "member",
    "was", "asked", "to", "report", "on", "a", "matter", "for", "the", "minutes", "agreed",
    "that", "hedges", "need", "more", "care", "in", "spring", "than", "most", "owners",
    "think", "letters", "were", "read", "signed", "clerk", "reported", "balance", "of",
    "pounds", "notice", "from", "county", "about", "bridge", "repairs", "which", "still",
    "wait", "while", "it", "floods", "often", "ferry", "station", "lamp", "market", "road",
};

// A WORDSTAR document as the word processor lays it out: lines of about 65 characters
// ending softly (141 138) inside a paragraph and with 13 10 at its end, paragraphs indented
// by five blanks, half of them with an old number, a blank line between some of them, now
// and then a line indented by six blanks, and character 26 at the end.
std::string document(long bytes, std::uint32_t seed) {
    std::uint32_t state = seed * 2654435761u + 1;
    auto below = [&](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    std::string out = "                    MINUTES OF THE COUNCIL\r\n\r\n";
    int paragraphs = 0;
    while (static_cast<long>(out.size()) < bytes) {
        ++paragraphs;
        std::string line = "     ";
        if (paragraphs % 997 == 0) line += " ";  // six blanks: possibly a wrong paragraph
        else if (below(2) == 0) line += std::to_string(1 + below(2000)) + ".  ";
        std::uint32_t lines = 2 + below(9);
        for (std::uint32_t l = 0; l < lines;) {
            const char* w = words[below(sizeof words / sizeof words[0])];
            if (line.size() + 1 + std::strlen(w) > 65) {
                ++l;
                if (l == lines) break;
                out += line + "\x8d\x8a";
                line.clear();
            }
            if (!line.empty() && line.back() != ' ') line += ' ';
            line += w;
        }
        out += line + ".\r\n";
        if (below(3) == 0) out += "\r\n";
    }
    out += '\x1a';
    return out;
}

bool readfile(const char* name, std::string& s) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    s.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writefile(const char* name, const std::string& s) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: benchdoc document OUT BYTES SEED | parno IN OUT [first] | stripno IN OUT\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    std::string what = argv[1];
    if (what == "document") {
        if (argc != 5) return usage();
        std::string d = document(std::atol(argv[3]), static_cast<std::uint32_t>(std::atol(argv[4])));
        return writefile(argv[2], d) ? 0 : 1;
    }
    std::string document;
    if (!readfile(argv[2], document)) {
        std::fprintf(stderr, "benchdoc: cannot read %s\n", argv[2]);
        return 1;
    }
    transformresult r;
    if (what == "parno")
        r = transform(numberingprogram(), document,
                      static_cast<int16>(argc > 4 ? std::atoi(argv[4]) : 1));
    else if (what == "stripno")
        r = transform(unnumberingprogram(), document);
    else
        return usage();
    return writefile(argv[3], r.copy) ? 0 : 1;
}
