#include "platform/posix/lettinggo.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace {

// Descriptors waiting to be closed are descriptors the copying cannot open: at most this
// many wait, and none where the process may open few files.
constexpr std::size_t waitingmost = 32;
constexpr rlim_t fewestfiles = 256;
// A file system frees several files at once faster than one after the other: another thread
// starts while descriptors wait, up to this many.
constexpr std::size_t threadsmost = 4;

class closer {
public:
    // False when fd is to be closed by the caller.
    bool take(int fd) {
        std::unique_lock<std::mutex> hold(guard);
        if (!started) start();
        if (!running || count == waitingmost) return false;
        waiting[count++] = fd;
        if (count > 1 && threads < threadsmost) startthread();
        wake.notify_one();
        return true;
    }

    void drain() {
        std::unique_lock<std::mutex> hold(guard);
        if (!running) return;
        finishing = true;
        wake.notify_all();
        hold.unlock();
        for (std::size_t i = 0; i < threads; ++i) workers[i].join();
        hold.lock();
        threads = 0;
        running = false;
        started = false;
        finishing = false;
    }

private:
    void start() {
        started = true;
        struct rlimit files {};
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0 ||
            (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < fewestfiles))
            return;
        startthread();
        running = threads > 0;
    }

    // One more thread that closes; none when the system gives none.
    void startthread() {
        // Every signal stays with the thread that copies, whose handlers remove its temporary
        // and end the program: the new thread starts with them all blocked.
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        try {
            workers[threads] = std::thread([this] { run(); });
            ++threads;
        } catch (...) {  // no thread: those there are go on, or each is let go of at once
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    void run() {
        std::unique_lock<std::mutex> hold(guard);
        for (;;) {
            wake.wait(hold, [this] { return count > 0 || finishing; });
            if (count == 0) return;
            int fd = waiting[--count];
            hold.unlock();
            ::close(fd);
            hold.lock();
        }
    }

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

// Never destroyed: a program that ends without waiting leaves its descriptors to the system.
closer& theones() {
    static closer* c = new closer;
    return *c;
}

}  // namespace

void letgolater(int fd) {
    if (fd < 0) return;
    if (!theones().take(fd)) ::close(fd);
}

void waitforlettinggo() { theones().drain(); }
