#include "common/records.h"
// Placeholder until the record layer lands.
void closeall(recordfiles&) {}
