// The screens of a whole run as the programs draw them on the simulated PC, as text: the
// title, the file name question with a name typed, and the completion screen, each 80 by
// 25 characters in a frame. The README shows these; a test keeps it in step with them.
#pragma once

#include <string>

#include "run/session.h"

// The three screens of a run of the program on the sample LETTER.DOC, framed, one after the
// other, each under a line that names it.
std::string runcaptures(const description& p);

// One screen in a frame of + - |, its characters as UTF-8 (the PC's own glyphs).
std::string framedscreen(const screenimage& image);
