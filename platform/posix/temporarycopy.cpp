#include "platform/posix/temporarycopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile std::sig_atomic_t temporaryheld = 0;
char temporarypath[PATH_MAX + 32];

constexpr int guardedsignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void ontermination(int signal) {
    if (temporaryheld != 0) ::unlink(temporarypath);
    // The handler was reset on entry: the program now ends by the signal itself, so that the
    // shell learns how it ended.
    std::raise(signal);
}

// Signals wait while the temporary name changes hands.
class signalsheld {
public:
    signalsheld() {
        sigset_t all;
        sigemptyset(&all);
        for (int sig : guardedsignals) sigaddset(&all, sig);
        sigprocmask(SIG_BLOCK, &all, &before);
    }
    ~signalsheld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
    signalsheld(const signalsheld&) = delete;
    signalsheld& operator=(const signalsheld&) = delete;

private:
    sigset_t before{};
};

// After the temporary name is gone (renamed or removed): a signal that comes between would
// only remove a name that no longer stands for a file.
void releasetemporary() { temporaryheld = 0; }

}  // namespace

void removetemporaryonsignals() {
    struct sigaction a {};
    a.sa_handler = ontermination;
    a.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&a.sa_mask);
    for (int sig : guardedsignals) sigaction(sig, &a, nullptr);
}

int createtemporary(const std::string& folder, const std::string& name, std::string& path) {
    static unsigned serial = 0;
    signalsheld held;
    for (int tries = 0; tries < 100; ++tries) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%x%x", static_cast<unsigned>(::getpid()), serial++);
        path = folder + "." + name + suffix;
        if (path.size() >= sizeof temporarypath) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && (errno == EEXIST || errno == EINTR)) continue;
        if (fd >= 0) {
            std::memcpy(temporarypath, path.c_str(), path.size() + 1);
            temporaryheld = 1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

int puttemporaryinplace(const std::string& temporary, const std::string& target) {
    int e = 0;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        e = errno;
        ::unlink(temporary.c_str());
    }
    releasetemporary();
    return e;
}

void discardtemporary(const std::string& temporary) {
    ::unlink(temporary.c_str());
    releasetemporary();
}
