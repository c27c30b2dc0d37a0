// Programs that another user runs: a build folder may sit where that user cannot enter
// (root's home is 0700), so such a test runs a copy of the program kept in a folder of its
// own under the temporary folder, which every user may reach.
#pragma once

#include <string>

// The copy of program that every user may run, made at the first call and removed when
// the test program ends.
const std::string& forotherusers(const std::string& program);
