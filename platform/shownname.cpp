#include "platform/shownname.h"

#include <cstdio>

namespace {

// Printable ASCII reads the same in every locale a terminal uses.
bool printableascii(const std::string& name) {
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7e) return false;
    }
    return true;
}

const char* escapename(unsigned char b) {
    switch (b) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: return nullptr;
    }
}

}  // namespace

bool formatcharacter(std::uint32_t c) {
    static const struct {
        std::uint32_t first, last;
    } ranges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
        {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto& r : ranges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

std::string shownname(const std::string& name, printablecharacter printable) {
    bool plain = name.rfind('\'', 0) != 0 && name.rfind("$'", 0) != 0;
    if (plain && printableascii(name)) return name;
    for (std::size_t i = 0; i < name.size() && plain;) {
        std::size_t n = printable(name, i);
        if (n == 0) plain = false;
        i += n;
    }
    if (plain) return name;

    std::string q;
    bool quoted = false;  // within '...'
    auto open = [&] {
        if (!quoted) q += '\'';
        quoted = true;
    };
    auto close = [&] {
        if (quoted) q += '\'';
        quoted = false;
    };
    for (std::size_t i = 0; i < name.size();) {
        std::size_t n = printable(name, i);
        if (n == 1 && name[i] == '\'') {
            close();
            q += "\\'";
            i += 1;
        } else if (n > 0) {
            open();
            q.append(name, i, n);
            i += n;
        } else {
            // One byte at a time: a character that is not printable, or bytes that are no
            // character at all, are each told as what they are.
            close();
            q += "$'";
            for (; i < name.size() && printable(name, i) == 0; ++i) {
                auto b = static_cast<unsigned char>(name[i]);
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", b);
                const char* e = escapename(b);
                q += e != nullptr ? e : octal;
            }
            q += '\'';
        }
    }
    close();
    return q;
}
