#include "platform/posix/signals.h"

namespace {

// The first signal that asked the program to stop. Of the whole process, not of an object:
// the handler that notes it has nothing else to reach it by.
volatile std::sig_atomic_t stopsignal = 0;

// The signals that end the interactive program through its own end, as SIGTERM does: each
// would otherwise end it at once with the terminal left raw.
constexpr int stopsignals[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2,
                               SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU};

// Every signal whose default ends the program and that a handler may catch. SIGXFSZ is not
// among them: it is ignored.
constexpr int endingsignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,
                                 SIGBUS,  SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,
                                 SIGALRM, SIGTERM,   SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF,
                                 SIGIO,   SIGPWR,    SIGSYS};

// A file grown past the size limit fails its write, which then tells a full disk, rather
// than ending the program in the middle of its work.
void ignorefilesizelimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace

void catchstopsignals() {
    struct sigaction sa {};
    sa.sa_handler = notestop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a wait on the terminal returns at once
    // Raw mode sends Ctrl-C and Ctrl-Backslash as keys; if SIGINT or SIGQUIT
    // come all the same, they stop the program.
    for (int sig : stopsignals) {
        struct sigaction earlier {};
        if (sigaction(sig, nullptr, &earlier) == 0 && earlier.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
    ignorefilesizelimit();
}

int stoppedbysignal() { return stopsignal; }

// The first request counts: it is the one the exit status tells.
void notestop(int sig) {
    if (stopsignal == 0) stopsignal = sig;
}

sigset_t stopsignalset() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : stopsignals) sigaddset(&stops, sig);
    return stops;
}

void guardendingsignals(void (*handler)(int, siginfo_t*, void*), struct sigaction* before) {
    struct sigaction a {};
    a.sa_sigaction = handler;
    a.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&a.sa_mask);
    auto guard = [&](int sig) {
        if (sigaction(sig, nullptr, &before[sig]) != 0) return;
        if (before[sig].sa_handler == SIG_IGN && (before[sig].sa_flags & SA_SIGINFO) == 0) return;
        sigaction(sig, &a, nullptr);
    };
    for (int sig : endingsignals) guard(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) guard(sig);
    ignorefilesizelimit();
}
