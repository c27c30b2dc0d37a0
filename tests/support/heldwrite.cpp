#include "tests/support/heldwrite.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

using steadyclock = std::chrono::steady_clock;

std::string temporaryfolder() {
    const char* t = std::getenv("TMPDIR");
    std::string pattern = std::string(t != nullptr && *t != 0 ? t : "/tmp") + "/heldwrite.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

heldwrite::heldwrite(int n) : dir(temporaryfolder()), nth(n) {
    if (::mkfifo((dir + "/held").c_str(), 0600) != 0 || ::mkfifo((dir + "/release").c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    // Open for reading now: the program's open of "held" then never waits for the test.
    heldfd = ::open((dir + "/held").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (heldfd < 0) throw std::runtime_error("cannot open the held FIFO");
}

heldwrite::~heldwrite() {
    if (stopped) release({}, 5000);
    if (heldfd >= 0) ::close(heldfd);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::vector<std::string> heldwrite::environment(const std::string& preload) const {
    // A program built with the sanitizers takes a library loaded before their runtime only
    // when told so; the leaks of a run stopped in the middle are not what it tests.
    return {"LD_PRELOAD=" + preload, "HOLDWRITE_AT=" + std::to_string(nth), "HOLDWRITE_DIR=" + dir,
            "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};
}

bool heldwrite::held() {
    if (stopped) return true;
    pollfd p{heldfd, POLLIN, 0};
    char one;
    if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0 && ::read(heldfd, &one, 1) == 1) stopped = true;
    return stopped;
}

bool heldwrite::letgo() {
    // No reader yet (ENXIO): the program is on its way from "held" to "release".
    int fd = ::open((dir + "/release").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // The program may end between the open and the write: the write then fails, and the
    // test's own process takes no SIGPIPE for it (its children must not inherit an ignored
    // one, so it is held back here and taken off again).
    sigset_t pipe, before;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &before);
    char one = 'r';
    bool sent = ::write(fd, &one, 1) == 1;
    ::close(fd);
    timespec now{};
    while (!sent && ::sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (sent) stopped = false;
    return sent;
}

bool heldwrite::waitheld(const std::function<void()>& pump, int milliseconds) {
    auto end = steadyclock::now() + std::chrono::milliseconds(milliseconds);
    while (!held()) {
        if (steadyclock::now() >= end) return false;
        if (pump) pump();
        else ::poll(nullptr, 0, 5);
    }
    return true;
}

bool heldwrite::release(const std::function<bool()>& ended, int milliseconds) {
    auto end = steadyclock::now() + std::chrono::milliseconds(milliseconds);
    while (!letgo()) {
        if (steadyclock::now() >= end || (ended && ended())) return false;
        ::poll(nullptr, 0, 1);
    }
    return true;
}
