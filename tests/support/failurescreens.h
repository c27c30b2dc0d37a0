// The failure screens as the user sees them, written once for the in-process runs, the
// fault sweep and the terminal tests alike.
#pragma once

#include <string>

#include "tests/support/responder.h"
#include "tests/support/screensnapshot.h"

// The screen of the failure kind k at its wait for a key: parno's or stripno's, with the
// document's name where parno's not-found screen names it.
expectedscreen failurescreen(screenkind k, bool parno, const std::string& infile = "");

// The text of an expected screen as a terminal test reads it: 25 rows joined by line ends,
// trailing blanks dropped.
std::string screentextof(const expectedscreen& e);
