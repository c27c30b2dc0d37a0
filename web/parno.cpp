/*
 * Hands parnodescription to runinpage, whose status becomes the exit code.
 */
#include "parno/description.h"
#include "web/webmain.h"

int main() { return runinpage(parnodescription); }
