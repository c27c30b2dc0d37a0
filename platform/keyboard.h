// The keyboard of the PC, polled. Keys arrive already decoded into PC keys: an ordinary
// character, or character 0 with the PC scan code of a special key.
#pragma once

#include <cstdint>
#include <deque>

struct pckey {
    std::uint8_t ch = 0;    // character code; 0 for a special key
    std::uint8_t scan = 0;  // PC scan code of a special key (ch == 0)
    bool ctrlbreak = false; // the Ctrl-Break event (ch and scan are then ignored)
};

class keyboard {
public:
    keyboard() = default;
    keyboard(const keyboard&) = delete;
    keyboard& operator=(const keyboard&) = delete;
    virtual ~keyboard() = default;

    // Takes the next key typed, in the order typed, without waiting. Returns false when no
    // key is waiting. Never fails.
    virtual bool poll(pckey& key) = 0;

    // Called when the program has polled in vain twice in a row, that is while it waits for
    // a key. Blocks until a key may be waiting or the monotonic clock (nanoseconds) reaches
    // deadline, whichever comes first; returning early is allowed. The simulated keyboard
    // plays the next step of its script here. Never fails.
    virtual void idle(std::int64_t deadline) = 0;

    // True once the program has been asked to end from outside (SIGTERM, SIGHUP, a lost
    // terminal). It stays true. Never fails.
    virtual bool stoprequested() = 0;
};

// A keyboard of a real host, whose keys come in bursts: what the host has waiting is read
// onto a queue, and handed out one by one.
class queuedkeyboard : public keyboard {
public:
    bool poll(pckey& key) final {
        if (queue.empty()) readwaiting();
        if (queue.empty()) return false;
        key = queue.front();
        queue.pop_front();
        return true;
    }

protected:
    // Reads what the host has waiting onto the queue, without waiting.
    virtual void readwaiting() = 0;
    std::deque<pckey> queue;
};
