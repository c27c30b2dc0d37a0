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

// Every signal whose default ends the program and that a handler may catch. SIGXFSZ is not
// among them: it is ignored.
constexpr int fixedsignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,
                                SIGBUS,  SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,
                                SIGALRM, SIGTERM,   SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF,
                                SIGIO,   SIGPWR,    SIGSYS};

// What each guarded signal did before, to do again once the temporary is gone.
struct sigaction before[_NSIG];
bool guarded[_NSIG];

template <typename F>
void eachsignal(F f) {
    for (int sig : fixedsignals) f(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

extern "C" void ontermination(int signal, siginfo_t* info, void*) {
    if (temporaryheld != 0) ::unlink(temporarypath);
    temporaryheld = 0;
    // What the signal did before (the end of the program, or a sanitizer's report) now
    // takes it. A fault of the program's own comes again when the handler returns; a sent
    // signal is sent again.
    sigaction(signal, &before[signal], nullptr);
    bool fault = signal == SIGILL || signal == SIGTRAP || signal == SIGBUS || signal == SIGFPE ||
                 signal == SIGSEGV || signal == SIGSYS;
    if (!fault || info == nullptr || info->si_code <= 0) std::raise(signal);
}

// Signals wait while the temporary name changes hands.
class signalsheld {
public:
    signalsheld() {
        sigset_t all;
        sigemptyset(&all);
        eachsignal([&](int sig) {
            if (guarded[sig]) sigaddset(&all, sig);
        });
        sigprocmask(SIG_BLOCK, &all, &saved);
    }
    ~signalsheld() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
    signalsheld(const signalsheld&) = delete;
    signalsheld& operator=(const signalsheld&) = delete;

private:
    sigset_t saved{};
};

// Renames without replacing: renameat2 where the file system has it, else a hard link
// made and the temporary name removed, else a rename after a look (the best a file system
// without either allows).
int renamenoreplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    if (::access(to, F_OK) == 0 || errno != ENOENT) return EEXIST;
    return ::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace

void removetemporaryonsignals() {
    struct sigaction a {};
    a.sa_sigaction = ontermination;
    a.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&a.sa_mask);
    eachsignal([&](int sig) {
        if (sigaction(sig, nullptr, &before[sig]) != 0) return;
        // Ignored by whoever started the program: it stays so.
        if (before[sig].sa_handler == SIG_IGN && (before[sig].sa_flags & SA_SIGINFO) == 0) return;
        guarded[sig] = sigaction(sig, &a, nullptr) == 0;
    });
    // A file grown past the size limit fails its write with EFBIG; the run goes on.
    std::signal(SIGXFSZ, SIG_IGN);
}

int createtemporary(const std::string& folder, mode_t mode, std::string& path) {
    static unsigned serial = 0;
    static const auto pid = static_cast<unsigned>(::getpid());  // the program never forks
    signalsheld held;
    for (int tries = 0; tries < 100; ++tries) {
        char name[40];
        std::snprintf(name, sizeof name, ".copy-%x-%x", pid, serial++);
        path = folder + name;
        if (path.size() >= sizeof temporarypath) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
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

int renametemporary(const std::string& temporary, const std::string& target, bool replace) {
    signalsheld held;
    int e = 0;
    if (replace) {
        if (::rename(temporary.c_str(), target.c_str()) != 0) e = errno;
    } else {
        e = renamenoreplace(temporary.c_str(), target.c_str());
    }
    if (e == 0) temporaryheld = 0;
    return e;
}

void discardtemporary(const std::string& temporary) {
    signalsheld held;
    ::unlink(temporary.c_str());
    temporaryheld = 0;
}
