// The copy in hand: a copy from the shell is written under a temporary name beside its
// place and takes its own name only when whole; a signal that ends the program while one is
// in hand removes it first. The one place that creates the temporary, the one that puts it
// in place, and the signal handling that guards it.
#pragma once

#include <string>

// From now on SIGINT, SIGTERM and SIGHUP remove the temporary in hand and then end the
// program by the same signal, so that the shell learns how it ended.
void removetemporaryonsignals();

// Creates the copy's temporary file in folder (with its slash, or empty) beside name
// (".NAME.1a2b3c"), made as any new file is, and holds it for the signal handler: the
// descriptor, or -1 with errno.
int createtemporary(const std::string& folder, const std::string& name, std::string& path);

// The whole copy takes its own name target: 0, or the errno of the rename, after which the
// temporary is removed. The temporary is released either way.
int puttemporaryinplace(const std::string& temporary, const std::string& target);

// The copy that is not whole goes, and the temporary is released.
void discardtemporary(const std::string& temporary);
