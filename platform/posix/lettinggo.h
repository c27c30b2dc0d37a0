// Letting go of an earlier copy that a new one has replaced frees the earlier file, and a
// file system may take longer over that than over making the new copy (its blocks and its
// inode go). Threads of their own, as many as four while descriptors wait, let go of them
// while the next documents are copied.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class lettinggo {
public:
    lettinggo() = default;
    lettinggo(const lettinggo&) = delete;
    lettinggo& operator=(const lettinggo&) = delete;
    // Waits for every descriptor handed over.
    ~lettinggo() { waitforall(); }

    // Closes fd, the last hold on a replaced copy, now or a little later. Safe to call with
    // signals that end the program caught: the threads that close take none of them.
    void later(int fd);
    // Returns once every descriptor handed to later is closed.
    void waitforall();

private:
    // False when fd is to be closed by the caller.
    bool take(int fd);
    void start();
    void startthread();
    void run();

    // Descriptors waiting to be closed are descriptors the copying cannot open: at most this
    // many wait. A file system frees several files at once faster than one after the other:
    // another thread starts while descriptors wait, up to threadsmost.
    static constexpr std::size_t waitingmost = 32;
    static constexpr std::size_t threadsmost = 4;

    std::mutex guard;
    std::condition_variable wake;
    std::thread workers[threadsmost];
    std::size_t threads = 0;
    int waiting[waitingmost] = {};
    std::size_t count = 0;
    bool started = false;
    bool running = false;
    bool finishing = false;
};
