/*
 * Hands stripnodescription to runinpage, whose status becomes the exit code.
 */
#include "stripno/description.h"
#include "web/webmain.h"

int main() { return runinpage(stripnodescription); }
