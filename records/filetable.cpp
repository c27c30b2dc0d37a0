/*
 * Ties file numbers to the handles that the drives give out. A handle from open belongs to no
 * number until enter records it, and close or closeall resets the entry to free. The queries on
 * identity, hold and name go through opened, which refuses numbers out of range or free.
 */
#include "records/filetable.h"

#include <algorithm>

void filetable::mustbefree(int number) const {
    if (!innumbers(number)) throw failure{err::badfilenumber};
    if (files[static_cast<std::size_t>(number)].state != use::closed) throw failure{err::alreadyopen};
}

int filetable::open(const dosname& name, bool forwriting, bool create) {
    int handle = -1;
    int code = disks.openexisting(name, forwriting, handle);
    // Only a missing file is created; any other failure is thrown as it stands.
    if (create && code == err::filenotfound) code = disks.create(name, handle);
    if (code != err::none) throw failure{code};
    return handle;
}

// The handle is the number's now. Another open number that holds the same file is marked
// shared, and this one with it.
void filetable::enter(int number, int handle, use u) {
    entry& e = files[static_cast<std::size_t>(number)];
    e.state = u;
    e.handle = handle;
    e.shared = false;
    e.identity = disks.identity(handle);
    highest = std::max(highest, number);
    // Compares identities, so e.identity must be set first. If 3 holds the file and 5 enters, both
    // become shared.
    eachsharer(number, [&](int other) {
        files[static_cast<std::size_t>(other)].shared = true;
        e.shared = true;
    });
}

const filetable::entry& filetable::opened(int number) const {
    if (!innumbers(number)) throw failure{err::badfilenumber};
    const entry& e = files[static_cast<std::size_t>(number)];
    if (e.state == use::closed) throw failure{err::badfilemode};
    return e;
}

void filetable::close(int number) {
    entry& e = files[static_cast<std::size_t>(number)];
    disks.close(e.handle);
    e = entry{};
}

void filetable::closeall() {
    int first = err::none;
    // highest never falls, so no open number lies beyond it.
    for (int number = 1; number <= highest; ++number) {
        entry& e = files[static_cast<std::size_t>(number)];
        if (e.state == use::closed) continue;
        int code = disks.close(e.handle);
        // If 2 and 5 fail, 2's code is thrown, after the loop.
        if (code != err::none && first == err::none) first = code;
        e = entry{};
    }
    if (first != err::none) throw failure{first};
}

fileidentity filetable::identity(int number) { return disks.identity(opened(number).handle); }

bool filetable::holdalone(int number) { return disks.holdalone(opened(number).handle); }

bool filetable::stillnamed(int number) { return disks.stillnamed(opened(number).handle); }
