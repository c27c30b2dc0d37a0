// Seeded WORDSTAR-like documents for property tests and benchmarks: paragraphs of soft-
// wrapped lines, old numbers, six- and seven-blank lines and the end-of-text mark.
#pragma once

#include <cstdint>
#include <string>

struct documentshape {
    long bytes = 4000;          // about this much text before the end-of-text mark
    bool oddities = true;       // six/seven blanks, 174 periods, 1 to 12 digits, decimals
    int numberedpercent = 50;   // paragraphs that carry an old number
    int zerosafterend = -1;     // zero bytes after character 26; -1: chosen by the seed
    bool textafterend = false;  // old text left behind the end-of-text mark
};

// The benchmarks' shape: about bytes of plain paragraphs, half of them with an old number,
// nothing after the end-of-text mark.
documentshape benchmarkshape(long bytes);

// A short letter: a line of its own, then two paragraphs, the first numbered already.
const std::string& shortletter();

// The same seed and shape give the same document on every machine.
std::string wordstardocument(std::uint32_t seed, const documentshape& shape = {});
