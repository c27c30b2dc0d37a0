/*
 * Turns names typed in the PC character set into UTF-8 and checks that each folder can be one part
 * of a host path, so the limit of 255 counts converted bytes, not typed characters; names are
 * compared without regard to case.
 */
#include "platform/dosnames.h"

#include "platform/cp437.h"

std::string hostutf8(const std::string& typed) {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed) {
        auto code = static_cast<std::uint8_t>(c);
        if (code < 128) {
            out += c;
            continue;
        }
        // Every glyph of the upper half lies below U+10000: two or three bytes.
        char32_t u = cp437unicode(code);
        // Code 0x82 is U+00E9 and gives C3 A9; code 0xC4 is U+2500 and gives E2 94 80.
        if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

bool hostpart(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == '/' || c == '\\') return false;
    return true;
}

bool hostfolders(const dosname& n) {
    for (const std::string& f : n.folders)
        if (!hostpart(hostutf8(f))) return false;
    return true;
}

// Only a to z are folded, so accented letters differing in case stay different.
bool samename(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (dosupper(a[i]) != dosupper(b[i])) return false;
    return true;
}
