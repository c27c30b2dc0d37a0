// The failure codes of the record, text and console operations, each with the system's own
// name for it: the one table the failure handler, the platform and the tests all read. What
// is thrown with them, and who catches it, is base/failures.h.
#pragma once

namespace err {

enum code : int {
    none = 0,
    illegalcall = 5,        // a text or record operation given an argument it cannot take
    outofmemory = 7,
    outofstringspace = 14,  // no room left for a new text
    badfilenumber = 52,     // also: a name no DOS directory entry can hold
    filenotfound = 53,
    badfilemode = 54,
    alreadyopen = 55,
    deviceio = 57,
    diskfull = 61,
    toomanyfiles = 67,      // no directory entry could be made for the file
    writeprotect = 70,
    notready = 71,
    mediaerror = 72,
};

struct named {
    code value;
    const char* name;
};

inline constexpr named names[] = {
    {illegalcall, "Illegal function call"}, {outofmemory, "Out of memory"},
    {outofstringspace, "Out of string space"}, {badfilenumber, "Bad file number"},
    {filenotfound, "File not found"},       {badfilemode, "Bad file mode"},
    {alreadyopen, "File already open"},     {deviceio, "Device I/O Error"},
    {diskfull, "Disk full"},                {toomanyfiles, "Too many files"},
    {writeprotect, "Disk Write Protect"},   {notready, "Disk not Ready"},
    {mediaerror, "Disk Media Error"},
};

inline constexpr const char* unnamed = "Unprintable error";

}  // namespace err

// The system's name of a failure code ("Disk full", "Unprintable error" ...).
constexpr const char* failuretext(int code) {
    for (const auto& e : err::names)
        if (e.value == code) return e.name;
    return err::unnamed;
}
