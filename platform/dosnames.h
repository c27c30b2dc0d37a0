// DOS names on a host directory: which characters a DOS directory entry can hold, the host
// name a split name is created under, and whether a host entry stands for a split name.
#pragma once

#include <cstring>
#include <string>

#include "platform/drives.h"

// No DOS directory entry holds a control code or one of these; "." only parts the name.
inline bool dosnamecharacter(unsigned char c) {
    return c >= 32 && std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
}

inline char dosupper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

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

// Whether a host entry stands for the wanted name: a DOS directory does not tell case.
inline bool entrymatches(const std::string& entry, const dosname& wanted) {
    dosname n;
    if (!splithostname(entry, n)) return false;
    for (int i = 0; i < 8; ++i)
        if (dosupper(n.base[i]) != dosupper(wanted.base[i])) return false;
    for (int i = 0; i < 3; ++i)
        if (dosupper(n.ext[i]) != dosupper(wanted.ext[i])) return false;
    return true;
}
