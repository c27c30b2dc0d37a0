#include "records/splitname.h"

#include <cstring>
#include <string_view>

#include "platform/hostnames.h"

namespace {

// A name that DOS itself could hold: base, and at most one "." with up to 3 characters.
bool only83(std::string_view part) {
    auto dot = part.find('.');
    std::string_view base = part.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : part.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    for (char c : base)
        if (!dosnamecharacter(static_cast<unsigned char>(c))) return false;
    for (char c : ext)
        if (c == '.' || !dosnamecharacter(static_cast<unsigned char>(c))) return false;
    return true;
}

// One part of a path inside the drive, as typed: what a host entry can hold.
bool typedpart(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
        if (static_cast<unsigned char>(c) < 32 || c == '/') return false;
    return true;
}

// The 8.3 name, split by the DOS rules: the rest after 11 characters, or after 3 of the
// extension, is ignored.
void split83(std::string_view rest, dosname& n) {
    int stored = 0;      // base name and extension characters stored so far
    int extension = -1;  // characters stored after the ".", -1 before it
    for (char c : rest) {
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
}

}  // namespace

dosname splitname(const text& name) {
    dosname n;
    std::string_view rest(name);
    auto colon = rest.find(':');
    if (colon != std::string_view::npos) {
        if (colon != 1) throw failure{err::badfilenumber};  // no drive part, or more than one character
        char d = upcase(name[0]);
        if (d < 'A' || d > 'Z') throw failure{err::badfilenumber};
        n.drive = d;
        rest.remove_prefix(2);
    }
    // Folders: a leading backslash starts at the top of the drive, where a name without
    // one starts too, since a drive here has no current folder of its own.
    if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
    auto last = rest.rfind('\\');
    if (last != std::string_view::npos) {
        std::string_view path = rest.substr(0, last);
        rest.remove_prefix(last + 1);
        for (;;) {
            auto cut = path.find('\\');
            std::string_view part = path.substr(0, cut);
            if (!typedpart(part)) throw failure{err::badfilenumber};
            n.folders.emplace_back(part);
            if (cut == std::string_view::npos) break;
            path.remove_prefix(cut + 1);
        }
        if (!typedpart(rest)) throw failure{err::badfilenumber};
    }
    if (rest.empty() || only83(rest)) {
        split83(rest, n);
        return n;
    }
    if (!typedpart(rest)) throw failure{err::badfilenumber};
    n.longname = rest;
    return n;
}

text unquotedafterdrive(const text& typed) {
    std::string_view t(typed);
    if (t.size() < 3 || t[1] != ':' || t[2] != '"') return typed;
    std::string_view inner = t.substr(3);
    if (!inner.empty() && inner.back() == '"') inner.remove_suffix(1);
    if (inner.find('"') != std::string_view::npos) return typed;
    return text(t.substr(0, 2)) + text(inner);
}
