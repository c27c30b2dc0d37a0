// stripno's paragraph rule: every paragraph after a line end loses the number, period and
// two characters that parno put after its five blanks, and is counted. Throws as
// copy/copycontext.h says.
#pragma once

#include "copy/copycontext.h"

void unnumberparagraph(copycontext& c);
