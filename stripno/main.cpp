#include "program/terminalmain.h"
#include "stripno/description.h"

int main() { return runonrealterminal(stripnoinfo); }
