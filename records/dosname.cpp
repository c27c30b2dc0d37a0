#include "records/dosname.h"

#include <cstring>

#include "platform/dosnames.h"

dosname splitname(const text& name) {
    dosname n;
    std::size_t at = 0;
    auto colon = name.find(':');
    if (colon != text::npos) {
        if (colon != 1) throw failure{err::badfilenumber};  // no drive part, or more than one character
        char d = dosupper(name[0]);
        if (d < 'A' || d > 'Z') throw failure{err::badfilenumber};
        n.drive = d;
        at = 2;
    }
    int stored = 0;      // base name and extension characters stored so far
    int extension = -1;  // characters stored after the ".", -1 before it
    for (; at < name.size(); ++at) {
        char c = name[at];
        auto u = static_cast<unsigned char>(c);
        if (extension < 0) {
            if (stored == 11) break;  // the rest is ignored
            if (c == '.') {
                if (stored == 0 || stored > 8) throw failure{err::badfilenumber};
                std::memset(n.ext, ' ', sizeof n.ext);
                extension = 0;
                continue;
            }
            if (!dosnamecharacter(u)) throw failure{err::badfilenumber};
            if (stored < 8)
                n.base[stored] = c;
            else
                n.ext[stored - 8] = c;
            ++stored;
        } else {
            if (extension == 3) break;  // the rest is ignored
            if (c == '.' || !dosnamecharacter(u)) throw failure{err::badfilenumber};
            n.ext[extension++] = c;
        }
    }
    return n;
}
