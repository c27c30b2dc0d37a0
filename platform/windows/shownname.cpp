#include "platform/windows/shownname.h"

#include <windows.h>

#include <cstdint>

namespace {

// The code point of the UTF-8 character at name[at] and its length; 0 for the length when
// the bytes there are no character (a stray byte, a cut, an overlong form, a surrogate).
std::size_t decode(const std::string& name, std::size_t at, std::uint32_t& c) {
    auto b = static_cast<unsigned char>(name[at]);
    std::size_t more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2
                     : (b & 0xF8) == 0xF0 ? 3 : 4;
    if (more == 4 || at + more >= name.size()) return 0;
    c = more == 0 ? b : b & (0x3F >> more);
    for (std::size_t k = 1; k <= more; ++k) {
        auto f = static_cast<unsigned char>(name[at + k]);
        if ((f & 0xC0) != 0x80) return 0;
        c = c << 6 | (f & 0x3F);
    }
    static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return more + 1;
}

}  // namespace

std::size_t windowsprintable(const std::string& name, std::size_t at) {
    std::uint32_t c = 0;
    std::size_t n = decode(name, at, c);
    if (n == 0 || c < 0x20 || (c >= 0x7F && c <= 0x9F) || formatcharacter(c)) return 0;
    // Beyond the first plane the system's table says nothing more: the character is shown.
    if (c > 0xFFFF) return n;
    WORD type = 0;
    auto w = static_cast<wchar_t>(c);
    if (!GetStringTypeW(CT_CTYPE1, &w, 1, &type)) return 0;
    return (type & C1_DEFINED) != 0 && (type & C1_CNTRL) == 0 ? n : 0;
}
