// A real program stopped at one of its disk calls, through the preloaded library of
// tests/vterm/holdcall_preload.c, until the test lets it go: the test acts while the
// program is known to be in the middle of its copy, whatever either one's speed.
#pragma once

#include <functional>
#include <string>
#include <vector>

class heldcall {
public:
    // The nth call (from 1) of the kind ("pread", "pwrite", or "write" for write and pwrite
    // alike) on a regular file is held; a FIFO in a folder of its own under the temporary
    // folder carries the news.
    explicit heldcall(const std::string& kind = "write", int nth = 1);
    heldcall(const heldcall&) = delete;
    heldcall& operator=(const heldcall&) = delete;
    ~heldcall();  // lets a program still held go on, removes the folder

    // The environment entries that load the library (at preload) and hold the call.
    std::vector<std::string> environment(const std::string& preload) const;
    // Whether the program waits at the call now or did since (asks once, waits for nothing).
    bool held();
    // Until the program stops at the call, or ended() holds (the program is gone, say). The
    // bound is a failure's limit, not a wait.
    bool waitheld(const std::function<bool()>& ended = {}, int milliseconds = 60000);
    // The held call goes on; nothing happens when none is held.
    void letgo();
    // A file of the test's own beside the FIFO, for a program to find when it starts.
    std::string put(const std::string& name, const std::string& bytes) const;

private:
    std::string dir;
    std::string kind;
    int nth;
    int end = -1;  // the test's end of the FIFO, open while the program is held
};
