// The names a user types for a file: a drive, the folders inside it and the file's own
// name, split as DOS splits them before a record file is opened.
#pragma once

#include "base/text.h"
#include "platform/drives.h"

// Splits a file name into drive, folders and the file's own name; fails with 52. A name
// after the last backslash that is only an 8.3 name (a base of 1 to 8 characters that a
// DOS entry can hold, then at most "." and 3 more) or that is empty without a backslash
// is split into base name and extension as DOS splits it; any other is kept whole as a
// long name. What no host entry can hold fails with 52: "/", control codes, a part "." or
// "..", an empty part between backslashes or after the last, so that a typed name never
// reaches beyond the drive's folder.
dosname splitname(const text& name);

// A typed name whose drive is followed by the rest in double quotes, B:"Letter to Ann.doc",
// as the line input gives the name quoted whole, "B:Letter to Ann.doc": without the quotes.
// A closing quote may be missing, as at the line input; any other name is returned as it is.
text unquotedafterdrive(const text& typed);
