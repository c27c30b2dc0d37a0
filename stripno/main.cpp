/*
 * Runs the shared programmain with stripno's description and returns its result as the exit
 * status.
 */
#include "program/terminalmain.h"
#include "stripno/description.h"

int main(int argc, char** argv) { return programmain(stripnodescription, argc, argv); }
