// The copy stream opened on a file named as a user types it, as batch opens one through its
// host: the file opened for writing, or created when there is none, and taken by handle.
#pragma once

#include "base/failurecodes.h"
#include "base/text.h"
#include "platform/drives.h"
#include "records/copystream.h"
#include "records/splitname.h"

inline void openstream(copystream& out, drives& disks, const text& name) {
    dosname n = splitname(name);
    int handle = -1;
    int code = disks.openexisting(n, true, handle);
    if (code == err::filenotfound) code = disks.create(n, handle);
    if (code != err::none) throw failure{code};
    try {
        out.take(handle);
    } catch (const failure& f) {
        if (f.code == err::alreadyopen) disks.close(handle);  // refused before it was taken
        throw;
    }
}
