// The copy in hand: a copy from the shell is written under a temporary name beside its
// place and takes its own name only when whole; a signal that ends the program while one is
// in hand removes it first. The one place that creates the temporary, the one that puts it
// in place, and the signal handling that guards it.
#pragma once

#include <sys/types.h>

#include <string>

// The short names of the temporaries one program writes copies into beside their places
// (".copy-1a2b-0", the program's process number and a serial number of its own), so that
// any name the folder can hold may be the copy's and no two temporaries are named alike.
// The program never forks: the process number is taken once.
class temporarynames {
public:
    temporarynames();
    // The next name, valid until the next call.
    const char* next();

private:
    unsigned process;
    unsigned serial = 0;
    char name[32] = {};
};

// From now on every signal that would end the program (SIGHUP, SIGINT, SIGQUIT, SIGPIPE,
// SIGTERM, SIGUSR1 and the rest, the real-time ones too) removes the temporary in hand and
// then ends the program by the same signal, so that the shell learns how it ended
// (platform/posix/signals).
void removetemporaryonsignals();

// Creates the copy's temporary file in folder (with its slash, or empty) under the next of
// names, with the mode bits mode less the umask, and holds it for the signal handler: the
// descriptor, or -1 with errno.
int createtemporary(const std::string& folder, mode_t mode, temporarynames& names, std::string& path);

// The whole copy takes its own name target: replacing what is there when replace is true,
// else never (EEXIST when target is there). 0, after which the temporary is released, or
// the errno, after which it is still in hand.
int renametemporary(const std::string& temporary, const std::string& target, bool replace);

// The copy that is not whole goes, and the temporary is released.
void discardtemporary(const std::string& temporary);
