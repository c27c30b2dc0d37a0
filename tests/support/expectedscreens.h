// The screens of both programs as the user sees them, written once for the in-process
// tests, the fault sweep and the terminal tests alike.
#pragma once

#include <initializer_list>
#include <string>

#include "parno/description.h"
#include "stripno/description.h"
#include "tests/support/responder.h"
#include "tests/support/screensnapshot.h"

bool isparno(const description& p);

// A text at its row and column (1-based) in normal video.
struct placed {
    int row;
    int column;
    std::string text;
};

// A screen of the texts placed, blank elsewhere.
expectedscreen screenof(std::initializer_list<placed> texts);

// The title screen.
expectedscreen titlescreen(const description& p);
// The file name question with the answer typed so far (as echoed, before any upcase).
expectedscreen namequestion(const description& p, const std::string& typed);
// The completion screen naming the copy; six is the list of six-space paragraphs after
// "before paragraph(s): ", empty for none.
expectedscreen completionscreen(const description& p, const std::string& outfile,
                                const std::string& six = "");

// The screen of the failure kind k at its wait for a key, with the document's name where
// parno's not-found screen names it.
expectedscreen failurescreen(screenkind k, const description& p, const std::string& infile = "");

// The text of an expected screen as a terminal test reads it: 25 rows joined by line ends,
// trailing blanks dropped.
std::string screentextof(const expectedscreen& e);
