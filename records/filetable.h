// The file numbers 1 to maxrecordfile and the files that the drives hold open under them:
// what each number is open for, which numbers hold one and the same file, and each file's
// identity, hold and name. The records read and written under a number are
// records/recordfiles.h's; the table knows nothing of them. Every failure throws
// failure{code}; the codes are those of base/failurecodes.h, named here without err::.
#pragma once

#include <array>
#include <cstdint>
#include <new>

#include "base/failurecodes.h"
#include "base/failures.h"
#include "platform/drives.h"

constexpr int maxrecordfile = 127;

class filetable {
public:
    // What a number is open for: nothing, a file opened only to be looked at, or records.
    enum class use : std::uint8_t { closed, plain, records };

    explicit filetable(drives& d) : disks(d) {}
    filetable(const filetable&) = delete;
    filetable& operator=(const filetable&) = delete;

    // Fails unless number is free: badfilenumber outside 1 to maxrecordfile, alreadyopen.
    void mustbefree(int number) const;
    // Opens the existing file name, for writing too with forwriting; with create a file
    // that does not exist is created empty. The handle is under no number yet (take
    // puts it there): filenotfound, toomanyfiles, writeprotect, notready, mediaerror,
    // outofmemory.
    int open(const dosname& name, bool forwriting, bool create);
    // Puts the open handle under the free number for u once ready(handle) has made ready
    // what the number is to hold: should ready throw, the handle is closed and the number
    // stays free (a failure of memory throws outofmemory). Notes which open numbers hold
    // the same file, as shared tells.
    template <class Ready>
    void take(int number, int handle, use u, Ready&& ready) {
        try {
            ready(handle);
        } catch (const std::bad_alloc&) {
            disks.close(handle);
            throw failure{err::outofmemory};
        } catch (...) {
            disks.close(handle);
            throw;
        }
        enter(number, handle, u);
    }

    // Fails unless number is open for u: badfilenumber outside 1 to maxrecordfile,
    // badfilemode.
    void mustbeopen(int number, use u) const {
        if (!innumbers(number)) throw failure{err::badfilenumber};
        if (files[static_cast<std::size_t>(number)].state != u) throw failure{err::badfilemode};
    }
    // What number is open for; closed for any number outside the table.
    use usage(int number) const {
        return innumbers(number) ? files[static_cast<std::size_t>(number)].state : use::closed;
    }
    // The handle of a number known to be open.
    int handle(int number) const { return files[static_cast<std::size_t>(number)].handle; }
    // Whether another open number holds the same file as the open number.
    bool shared(int number) const { return files[static_cast<std::size_t>(number)].shared; }
    // Calls f(other) for every other open number that holds the same file as number.
    template <class F>
    void eachsharer(int number, F&& f) const {
        const entry& e = files[static_cast<std::size_t>(number)];
        for (int other = 1; other <= highest; ++other) {
            const entry& o = files[static_cast<std::size_t>(other)];
            if (other != number && o.state != use::closed && o.identity == e.identity) f(other);
        }
    }
    // Whether number lies in the table, 1 to maxrecordfile.
    static bool innumbers(int number) { return number >= 1 && number <= maxrecordfile; }
    // The highest number ever opened: every open number lies at or below it.
    int highestopened() const { return highest; }

    // Closes the file under the open number, whose close the system records even when it
    // fails; the number is free again.
    void close(int number);
    // Closes every open file; each number is free afterwards even when a close fails, and
    // the first failure is thrown then.
    void closeall();
    // The identity of an open file, to tell whether two numbers hold one file:
    // badfilenumber, badfilemode.
    fileidentity identity(int number);
    // Holds the open file for this program alone until it is closed; false when another
    // program holds it: badfilenumber, badfilemode.
    bool holdalone(int number);
    // Whether the name of the open file still stands for it: false when another program
    // has put another file in its place or removed it: badfilenumber, badfilemode.
    bool stillnamed(int number);

private:
    struct entry {
        use state = use::closed;
        int handle = -1;
        bool shared = false;  // another open number holds the same file
        fileidentity identity;
    };

    const entry& opened(int number) const;
    void enter(int number, int handle, use u);

    drives& disks;
    std::array<entry, maxrecordfile + 1> files{};  // [number], 0 unused
    int highest = 0;
};
