// The description of stripno that the shared code reads: its texts, site numbers and flags.
#pragma once

#include "run/session.h"

extern const description stripnodescription;
