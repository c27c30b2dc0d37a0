// A real program stopped before one of its writes to a file, through the preloaded disk
// of tests/vterm/failwrite_preload.c, until the test lets it go: the test acts while the
// program is known to be in the middle of its copy, whatever either one's speed.
#pragma once

#include <functional>
#include <string>
#include <vector>

class heldwrite {
public:
    // The nth write to a regular file (from 1) is held; two FIFOs in a folder of their own
    // under the temporary folder carry the news.
    explicit heldwrite(int nth);
    heldwrite(const heldwrite&) = delete;
    heldwrite& operator=(const heldwrite&) = delete;
    ~heldwrite();  // lets a program still held go on, removes the folder

    // The environment entries that load the disk (its library at preload) and hold the write.
    std::vector<std::string> environment(const std::string& preload) const;
    // Whether the program has stopped at the write (asks once, waits for nothing).
    bool held();
    // Lets a program that stopped go on, when it already waits for that; false otherwise.
    bool letgo();
    // Until the program stops at the write; pump runs in between (a terminal's output read,
    // say). False when it did not within the bound, which is no wait but a failure's limit.
    bool waitheld(const std::function<void()>& pump = {}, int milliseconds = 60000);
    // Lets the program go on with its write. False when no program waited to be let go, or
    // once ended() holds (the program is gone, say: a signal it does not survive).
    bool release(const std::function<bool()>& ended = {}, int milliseconds = 60000);

private:
    std::string dir;
    int heldfd = -1;
    int nth;
    bool stopped = false;
};
