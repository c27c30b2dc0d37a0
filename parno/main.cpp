/*
 * Hands parnodescription and the command line to programmain, whose result becomes the exit
 * status.
 */
#include "program/terminalmain.h"
#include "parno/description.h"

int main(int argc, char** argv) { return programmain(parnodescription, argc, argv); }
