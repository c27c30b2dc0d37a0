// The DOCUMENT arguments of a call from the shell as Windows programs take them: the shell
// hands a program its arguments as typed, and the program expands a name holding * or ?
// in its own part (not in its folders) into the names that match it in that folder, as the
// system matches them (FindFirstFileW: without regard to case), each with the folder as
// typed. The matches of one name in the system's order of names without regard to case; a
// name that matches nothing stays as it is, and is then reported missing.
#pragma once

#include <span>
#include <string>
#include <vector>

std::vector<std::string> expandwildcards(std::span<char* const> names);

// Whether a name holds a wildcard.
bool haswildcard(const std::string& name);

// Where a host name's own part begins: after its last '\' or '/', or after the drive's
// colon of "C:NAME".
std::size_t windowsownname(const std::string& name);
