// A typed file name of any bytes: splitting it fails with 52 or gives a name whose every
// part a host folder entry can hold, so that no typed name reaches another folder.
#include <cstring>
#include <string>

#include "records/splitname.h"
#include "tests/fuzz/checks.h"

namespace {

// What no DOS directory entry holds, written out here on its own rather than taken from
// the drives, so that the two are checked against each other.
bool entrycharacter(unsigned char c) {
    return c >= 32 && c != '.' && std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
}

// What no part of a path inside a drive may be or hold.
std::string badpart(const std::string& part) {
    if (part.empty()) return "an empty part";
    if (part == "." || part == "..") return "the part " + part;
    for (char c : part)
        if (static_cast<unsigned char>(c) < 32 || c == '/' || c == '\\')
            return "a part holding character " + std::to_string(static_cast<unsigned char>(c));
    return {};
}

}  // namespace

std::string checknames(std::string_view input) {
    text name(input);
    dosname n;
    try {
        n = splitname(name);
    } catch (const failure& f) {
        if (f.code != err::badfilenumber) return "splitting failed with code " + std::to_string(f.code);
        return {};
    } catch (...) {
        return "splitting threw something other than a failure";
    }
    if (n.drive != 0 && (n.drive < 'A' || n.drive > 'Z')) return "the drive is no letter A to Z";
    if ((name.find(':') != text::npos) != (n.drive != 0))
        return "a drive was split off a name without one, or lost";
    for (const std::string& f : n.folders)
        if (std::string why = badpart(f); !why.empty()) return "a folder: " + why;
    if (!n.longname.empty()) {
        if (std::string why = badpart(n.longname); !why.empty()) return "the long name: " + why;
        return {};
    }
    for (char c : std::string(n.base, 8) + std::string(n.ext, 3))
        if (!entrycharacter(static_cast<unsigned char>(c)))
            return "the split name holds character " +
                   std::to_string(static_cast<unsigned char>(c)) + ", which no entry can hold";
    return {};
}
