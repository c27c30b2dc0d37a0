/*
 * Wraps another set of drives so that a test can count, fail, log and react to disk calls. A
 * counted call first goes through injected, which numbers it and returns the planned fault's code
 * or err::none; without a fault the inner drives answer, and note then records the outcome. That
 * order matters, since note takes the operation number that injected has just raised. The counters
 * run whether or not a fault is armed, so nth counts from the last resetcounts, not from failat.
 */
#include "platform/sim/faultydrives.h"

const char* diskcallname(diskcall call) {
    switch (call) {
    case diskcall::any: return "any";
    case diskcall::openexisting: return "openexisting";
    case diskcall::create: return "create";
    case diskcall::length: return "length";
    case diskcall::readblocks: return "readblocks";
    case diskcall::writeblocks: return "writeblocks";
    case diskcall::close: return "close";
    case diskcall::shorten: return "shorten";
    }
    return "?";
}

void faultydrives::failat(int nth, int code, bool fromthereon, diskcall kind) {
    fault = {true, nth, code, fromthereon, kind};
}

int faultydrives::injected(diskcall call) {
    // The enumerator any has the value 0, so slot 0 holds the total and the lookup below needs no
    // special case for it. After two reads and a write, slot 0 is 3 and the slot of writeblocks 1:
    // failat(1, 70, false, diskcall::writeblocks) hits that write, while a plain failat(1, 70)
    // hits the first read.
    ++counts[0];
    ++counts[static_cast<std::size_t>(call)];
    if (!fault.armed) return err::none;
    if (fault.kind != diskcall::any && fault.kind != call) return err::none;
    int n = counts[static_cast<std::size_t>(fault.kind)];
    if (n == fault.nth || (fault.fromthereon && n > fault.nth)) return fault.code;
    return err::none;
}

void faultydrives::note(diskcall call, int handle, std::uint32_t first, int count,
                        bool forwriting, int result, bool isfault) {
    diskcallrecord r{counts[0], call, handle, first, count, forwriting, result, isfault};
    // The record is stored before after runs, so with logging on the callback finds its own call
    // in log. A callback that makes counted calls on these drives enters note again.
    if (logging) log.push_back(r);
    if (after) after(r);
}

std::string faultydrives::logtext() const {
    std::string t;
    for (const auto& r : log) {
        t += std::to_string(r.operation) + " " + diskcallname(r.call);
        if (r.call == diskcall::openexisting && r.forwriting) t += " forwriting";
        if (r.handle >= 0) t += " h" + std::to_string(r.handle);
        if (r.call == diskcall::readblocks || r.call == diskcall::writeblocks)
            t += " " + std::to_string(r.first) + "+" + std::to_string(r.count);
        t += " -> " + std::to_string(r.result) + (r.injected ? "!" : "") + "\n";
    }
    return t;
}

int faultydrives::openexisting(const dosname& name, bool forwriting, int& handle) {
    int code = injected(diskcall::openexisting);
    int result = code != err::none ? code : inner.openexisting(name, forwriting, handle);
    // An injected fault leaves handle as the caller had it, so a failed open is recorded with -1,
    // which logtext leaves out.
    note(diskcall::openexisting, result == err::none ? handle : -1, 0, 0, forwriting, result, code != err::none);
    return result;
}

int faultydrives::create(const dosname& name, int& handle) {
    int code = injected(diskcall::create);
    int result = code != err::none ? code : inner.create(name, handle);
    note(diskcall::create, result == err::none ? handle : -1, 0, 0, false, result, code != err::none);
    return result;
}

int faultydrives::length(int handle, std::uint64_t& bytes) {
    int code = injected(diskcall::length);
    int result = code != err::none ? code : inner.length(handle, bytes);
    note(diskcall::length, handle, 0, 0, false, result, code != err::none);
    return result;
}

int faultydrives::readblocks(int handle, std::uint32_t first, int count, std::uint8_t* buffer) {
    int code = injected(diskcall::readblocks);
    int result = code != err::none ? code : inner.readblocks(handle, first, count, buffer);
    note(diskcall::readblocks, handle, first, count, false, result, code != err::none);
    return result;
}

int faultydrives::writeblocks(int handle, std::uint32_t first, int count,
                              const std::uint8_t* buffer) {
    int code = injected(diskcall::writeblocks);
    int result = code != err::none ? code : inner.writeblocks(handle, first, count, buffer);
    note(diskcall::writeblocks, handle, first, count, false, result, code != err::none);
    return result;
}

int faultydrives::close(int handle) {
    int code = injected(diskcall::close);
    // Skipping this for a fault would leave the handle's slot taken in the inner drives, and a
    // test counting open handles would see a leak.
    int result = inner.close(handle);
    if (code != err::none) result = code;
    note(diskcall::close, handle, 0, 0, false, result, code != err::none);
    return result;
}

int faultydrives::shorten(int handle, std::uint64_t bytes) {
    int code = injected(diskcall::shorten);
    int result = code != 0 ? code : inner.shorten(handle, bytes);
    note(diskcall::shorten, handle, 0, 0, false, result, code != 0);
    return result;
}
