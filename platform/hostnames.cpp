/*
 * Names are compared and checked as plain bytes, with typed names turned into UTF-8 before they
 * are checked.
 */
#include "platform/hostnames.h"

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
        appendutf8(out, cp437unicode(code));
    }
    return out;
}

bool hostpart(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    // Without the unsigned cast, UTF-8 bytes above 127 would be negative where char is signed and
    // count as control codes.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == '/' || c == '\\') return false;
    return true;
}

bool hostfolders(const dosname& n) {
    // Converted first because the 255-byte limit counts UTF-8: 100 typed line-drawing characters
    // become 300 bytes and fail.
    for (const std::string& f : n.folders)
        if (!hostpart(hostutf8(f))) return false;
    return true;
}

bool samename(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upcase(a[i]) != upcase(b[i])) return false;
    return true;
}
