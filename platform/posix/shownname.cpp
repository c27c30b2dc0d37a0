#include "platform/posix/shownname.h"

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace {

// Printable ASCII reads the same in every locale a terminal uses.
bool printableascii(const std::string& name) {
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7e) return false;
    }
    return true;
}

// The user's locale is taken only for the first name that needs it: loading it costs more
// memory than the rest of a run of plain names.
void takeuserlocale() {
    static const bool taken = [] {
        std::setlocale(LC_CTYPE, "");
        return true;
    }();
    (void)taken;
}

// The length of the character at name[at] (at least 1), or 0 when the bytes there are no
// printable character of the locale.
std::size_t printable(const std::string& name, std::size_t at) {
    std::mbstate_t state{};
    wchar_t c = 0;
    std::size_t n = std::mbrtowc(&c, name.data() + at, name.size() - at, &state);
    if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) return 0;
    return std::iswprint(static_cast<wint_t>(c)) ? n : 0;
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

std::string shownname(const std::string& name) {
    bool plain = name.rfind('\'', 0) != 0 && name.rfind("$'", 0) != 0;
    if (plain && printableascii(name)) return name;
    takeuserlocale();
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
