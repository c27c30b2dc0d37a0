#include "platform/posix/lettinggo.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// None wait where the process may open few files.
constexpr rlim_t fewestfiles = 256;

}  // namespace

bool lettinggo::take(int fd) {
    std::unique_lock<std::mutex> hold(guard);
    if (!started) start();
    if (!running || count == waitingmost) return false;
    waiting[count++] = fd;
    if (count > 1 && threads < threadsmost) startthread();
    wake.notify_one();
    return true;
}

void lettinggo::waitforall() {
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

void lettinggo::start() {
    started = true;
    struct rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 ||
        (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < fewestfiles))
        return;
    startthread();
    running = threads > 0;
}

// One more thread that closes; none when the system gives none.
void lettinggo::startthread() {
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

void lettinggo::run() {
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

void lettinggo::later(int fd) {
    if (fd < 0) return;
    if (!take(fd)) ::close(fd);
}
