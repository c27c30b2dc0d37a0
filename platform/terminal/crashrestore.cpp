#include "platform/terminal/crashrestore.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

constexpr int crashsignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE};

// Only what a signal handler may touch: plain bytes, copied before any crash.
termios saved{};
bool havemodes = false;
char leave[256];
std::size_t leavelength = 0;
volatile std::sig_atomic_t armed = 0;

void appendbytes(const char* s) {
    std::size_t n = std::strlen(s);
    if (leavelength + n > sizeof leave) return;
    std::memcpy(leave + leavelength, s, n);
    leavelength += n;
}

void append(const char* capability) {
    char* s = tigetstr(capability);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
    appendbytes(s);
}

void restoreandredie(int sig) {
    givebackterminal();
    // The default action, once this handler returns: for a fault the instruction runs again
    // and faults again, for a signal sent it comes as pending.
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void savemodes() { havemodes = tcgetattr(0, &saved) == 0; }

void armcrashrestore(const char* also) {
    leavelength = 0;
    append("sgr0");   // plain characters
    append("cnorm");  // the cursor as the terminal shows it
    append("rmcup");  // out of the full screen
    if (also != nullptr) appendbytes(also);
    struct sigaction sa {};
    sa.sa_handler = restoreandredie;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : crashsignals) sigaction(sig, &sa, nullptr);
    armed = 1;
}

void disarmcrashrestore() { armed = 0; }

void givebackterminal() {
    if (armed == 0) return;
    armed = 0;
    std::size_t done = 0;
    while (done < leavelength) {
        ssize_t k = ::write(1, leave + done, leavelength - done);
        if (k <= 0) break;
        done += static_cast<std::size_t>(k);
    }
    if (havemodes) tcsetattr(0, TCSANOW, &saved);
}
