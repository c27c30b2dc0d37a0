// DOS names on a host directory: which characters a DOS directory entry can hold, the host
// name a split name is created under, and which host entry stands for a split name.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "base/text.h"
#include "platform/drives.h"

// No DOS directory entry holds a control code or one of these; "." only parts the name.
inline bool dosnamecharacter(unsigned char c) {
    return c >= 32 && std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
}

// The name as given with its padding blanks dropped: "LETTER.PNX", or "LETTER" when the
// extension is blank.
inline std::string hostname(const dosname& n) {
    std::string base(n.base, 8);
    std::string ext(n.ext, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    return ext.empty() ? base : base + "." + ext;
}

// Whether a host name can stand as a DOS directory entry: a base of 1 to 8 characters, then
// optionally "." and 1 to 3 characters, no trailing blank in either part, every character
// one that an entry can hold. Fills n (drive left alone) when it can.
inline bool splithostname(const std::string& entry, dosname& n) {
    auto dot = entry.find('.');
    std::string base = entry.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : entry.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    if (base.back() == ' ' || (!ext.empty() && ext.back() == ' ')) return false;
    for (char c : base + ext)
        if (c == '.' || !dosnamecharacter(static_cast<unsigned char>(c))) return false;
    std::memset(n.base, ' ', sizeof n.base);
    std::memset(n.ext, ' ', sizeof n.ext);
    std::memcpy(n.base, base.data(), base.size());
    std::memcpy(n.ext, ext.data(), ext.size());
    return true;
}

// A name that can be created: a valid entry once its padding is dropped.
inline bool creatable(const dosname& n) {
    dosname back;
    std::string h = hostname(n);
    return splithostname(h, back) && std::memcmp(back.base, n.base, 8) == 0 &&
           std::memcmp(back.ext, n.ext, 3) == 0;
}

// ---- names on today's hosts: long names, folders inside a drive ----

// A typed name's part as the host holds it: codes below 128 as they are, the PC's letters
// and symbols above as their UTF-8 characters.
std::string hostutf8(const std::string& typed);

// Whether a host name can be one part of a path inside a drive: not empty, not "." or "..",
// no "/" or "\" (they part folders) and no control code, at most 255 bytes.
bool hostpart(const std::string& name);

// The file's own part as the host holds it: the long name, or the 8.3 name without its
// padding.
inline std::string ownpart(const dosname& n) {
    return hostutf8(n.longname.empty() ? hostname(n) : n.longname);
}

// Whether every folder of the name can be one part of a host path.
bool hostfolders(const dosname& n);

// A name that can be created: its folders, and its own part as creatable demands of an 8.3
// name or as hostpart of a long one.
inline bool creatablepath(const dosname& n) {
    if (!hostfolders(n)) return false;
    return n.longname.empty() ? creatable(n) : hostpart(ownpart(n));
}

// Whether two host names differ in nothing but the case of the letters a to z, as a DOS
// directory tells names apart.
bool samename(const std::string& a, const std::string& b);

// The entry that stands for a wanted name, chosen among a folder's entries offered one by
// one: the name as given wins at once; otherwise the first in byte order that differs only
// in case, so that the choice never depends on the folder's order.
struct entrychoice {
    explicit entrychoice(std::string name) : wanted(std::move(name)) {}
    // Offers an entry; true once the name as given has been found and no more need come.
    bool offer(const std::string& entry) {
        if (exact || !samename(entry, wanted)) return exact;
        if (entry == wanted) {
            found = entry;
            exact = true;
        } else if (!any || entry < found) {
            found = entry;
        }
        any = true;
        return exact;
    }
    std::string wanted;
    std::string found;
    bool any = false;
    bool exact = false;
};
