// Writes facts.js, the facts the page's own script shares with the programs, taken from
// the C++ side when the page is built so that they are written once: the failure codes the
// drives' calls return, and the rule for a name a drive can hold as one part of a path
// (hostpart), as the bytes it refuses, its longest length and the names it refuses whole.
// Built with Emscripten and run by node at build time:  facts page/facts.js
#include <cstdio>
#include <string>

#include "base/failurecodes.h"
#include "platform/hostnames.h"

namespace {

// The codes the page's drives give, by the names its script uses.
struct codename {
    const char* name;
    err::code value;
};
constexpr codename codes[] = {
    {"none", err::none},
    {"filenotfound", err::filenotfound},
    {"diskfull", err::diskfull},
    {"toomanyfiles", err::toomanyfiles},
    {"writeprotect", err::writeprotect},
    {"mediaerror", err::mediaerror},
};

// Short names that a rule may refuse whole rather than for a byte in them.
const char* const wholes[] = {"", ".", "..", "...", " ", "a", "a."};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::freopen(argv[1], "w", stdout) == nullptr) {
        std::fprintf(stderr, "writefacts: give the file to write\n");
        return 2;
    }
    std::printf("// Made by web/facts.cpp when the page is built: do not edit.\n");
    std::printf("'use strict';\n(function (global) {\n  const facts = {\n    codes: {");
    for (const auto& c : codes) std::printf(" %s: %d,", c.name, static_cast<int>(c.value));
    std::printf(" },\n");

    // The rule, probed: a byte is refused when a name holding it between two letters is.
    std::printf("    name: {\n      refusedbytes: [");
    for (int c = 0; c < 256; ++c) {
        std::string probe = "a";
        probe += static_cast<char>(c);
        probe += 'a';
        if (!hostpart(probe)) std::printf("%d, ", c);
    }
    std::size_t longest = 0;
    while (longest < 4096 && hostpart(std::string(longest + 1, 'a'))) ++longest;
    std::printf("],\n      longest: %zu,\n      refusednames: [", longest);
    for (const char* w : wholes) {
        bool bytesok = true;
        for (const char* p = w; *p != 0; ++p)
            if (!hostpart(std::string("a") + *p + "a")) bytesok = false;
        if (bytesok && !hostpart(w)) std::printf("'%s', ", w);
    }
    std::printf("],\n    },\n  };\n");
    std::printf("  if (typeof module !== 'undefined' && module.exports) module.exports = facts;\n");
    std::printf("  else global.parnofacts = facts;\n");
    std::printf("})(typeof window !== 'undefined' ? window : globalThis);\n");
    return std::fclose(stdout) == 0 ? 0 : 1;
}
