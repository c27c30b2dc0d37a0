#include "program/terminalmain.h"
#include "parno/description.h"

int main() { return runonrealterminal(parnoinfo); }
