// Drives that forward every call to other drives, count each call as one disk operation
// (numbered from 1) and can fail a chosen one: the fault injection of the tests.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/drives.h"

enum class diskcall : std::uint8_t {
    any, openexisting, create, length, readblocks, writeblocks, close, shorten
};

const char* diskcallname(diskcall call);

struct diskcallrecord {
    int operation;  // its number among all calls, from 1
    diskcall call;
    int handle;     // the handle handed in, or the one handed out by an open
    std::uint32_t first;
    int count;
    bool forwriting;
    int result;
    bool injected;  // the result is the fault, not the inner drives' answer
};

class faultydrives final : public drives {
public:
    explicit faultydrives(drives& wrapped) : inner(wrapped) {}

    // Fails the nth call of the kind (any: the nth call of every kind together) with code,
    // once or, with fromthereon, also every later call of the kind. A failed call does not
    // reach the inner drives, except close, which still releases the handle.
    void failat(int nth, int code, bool fromthereon = false, diskcall kind = diskcall::any);
    void clearfault() { fault = {}; }

    // The calls counted, of every kind of diskcall: all but identity, holdalone, stillnamed
    // and abandonwrites, which go on to the inner drives uncounted and never failed here.
    int operations() const { return counts[0]; }
    int calls(diskcall kind) const { return counts[static_cast<std::size_t>(kind)]; }
    void resetcounts() { counts = {}; }

    // Called after every counted call, with its record: a test acts on the disk between two
    // calls of the program (puts a file in the copy's place after its last write, say).
    std::function<void(const diskcallrecord&)> after;

    bool logging = false;  // keep a record of every call in log
    std::vector<diskcallrecord> log;
    std::string logtext() const;  // one line per call: "3 writeblocks h0 4+2 -> 70!"

    int openexisting(const dosname& name, bool forwriting, int& handle) override;
    int create(const dosname& name, int& handle) override;
    int length(int handle, std::uint64_t& bytes) override;
    int readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) override;
    int writeblocks(int handle, std::uint32_t first, int count,
                    const std::uint8_t* buffer) override;
    int close(int handle) override;
    fileidentity identity(int handle) override { return inner.identity(handle); }
    int shorten(int handle, std::uint64_t bytes) override;
    bool holdalone(int handle) override { return inner.holdalone(handle); }  // never fails
    bool stillnamed(int handle) override { return inner.stillnamed(handle); }  // never fails
    void abandonwrites() override { inner.abandonwrites(); }  // never fails, not counted

private:
    struct faultplan {
        bool armed = false;
        int nth = 0;
        int code = 0;
        bool fromthereon = false;
        diskcall kind = diskcall::any;
    };

    int injected(diskcall call);  // counts the call; the fault's code when it is the one
    void note(diskcall call, int handle, std::uint32_t first, int count, bool forwriting,
              int result, bool isfault);

    drives& inner;
    faultplan fault;
    std::array<int, 8> counts{};
};
