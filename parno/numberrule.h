// parno's paragraph rule: every paragraph after a line end gets the next paragraph number,
// a period and two blanks after its five blanks, in place of an old number it carries.
// Throws as copy/copycontext.h says.
#pragma once

#include "copy/copycontext.h"

void numberparagraph(copycontext& c);
