#include "platform/posix/temporarycopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "platform/posix/signals.h"

namespace {

// The state of the signal handler, which can reach nothing but the process's own: these are
// the only names here that an object does not own. What a signal that ends the program
// finds: no temporary in hand, one in hand (removed
// first), or the name changing hands (the signal waits until it has: the name may then
// not be there yet, or be the whole copy's already). temporarypath is written only while
// it changes hands, so the handler never reads it half written.
enum : int { nothingheld = 0, held = 1, changinghands = 2 };
volatile std::sig_atomic_t temporarystate = nothingheld;
volatile std::sig_atomic_t waitingsignal = 0;
char temporarypath[PATH_MAX + 32];

// What each guarded signal did before, to do again once the temporary is gone.
struct sigaction before[_NSIG];

// A fault of the program's own, which comes again when its handler returns.
bool ownfault(int signal, const siginfo_t* info) {
    bool fault = signal == SIGILL || signal == SIGTRAP || signal == SIGBUS || signal == SIGFPE ||
                 signal == SIGSEGV || signal == SIGSYS;
    return fault && info != nullptr && info->si_code > 0;
}

// The temporary in hand goes, and what the signal did before (the end of the program, or a
// sanitizer's report) takes it: a sent signal is sent again, a fault comes again when the
// handler returns.
void endby(int signal, const siginfo_t* info) {
    if (temporarystate == held) ::unlink(temporarypath);
    temporarystate = nothingheld;
    sigaction(signal, &before[signal], nullptr);
    if (!ownfault(signal, info)) std::raise(signal);
}

extern "C" void ontermination(int signal, siginfo_t* info, void*) {
    // A fault cannot wait: it would only come again. It ends the program as it would have
    // while the signals were held, the name left as it is.
    if (temporarystate == changinghands && !ownfault(signal, info)) {
        if (waitingsignal == 0) waitingsignal = signal;
        return;
    }
    endby(signal, info);
}

// The temporary's name changes hands from the construction to done(): a signal meanwhile
// waits, and ends the program at done(), with the temporary removed if it is still in hand.
// No system call: the mask of signals stays as it is.
class changinghandsnow {
public:
    changinghandsnow() {
        temporarystate = changinghands;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    // Left without done() (an allocation failed): nothing new is in hand.
    ~changinghandsnow() {
        if (!finished) done(false);
    }
    void done(bool holding) {
        finished = true;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        temporarystate = holding ? held : nothingheld;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (int sig = waitingsignal; sig != 0) {
            waitingsignal = 0;
            endby(sig, nullptr);
        }
    }
    changinghandsnow(const changinghandsnow&) = delete;
    changinghandsnow& operator=(const changinghandsnow&) = delete;

private:
    bool finished = false;
};

// Renames without replacing: renameat2 where the file system has it, else a hard link
// made and the temporary name removed, else a rename after a look (the best a file system
// without either allows).
int renamenoreplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE  // not in every C library (the page's has none)
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    if (::access(to, F_OK) == 0 || errno != ENOENT) return EEXIST;
    return ::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace

temporarynames::temporarynames() : process(static_cast<unsigned>(::getpid())) {}

const char* temporarynames::next() {
    // ".copy-", the process number and the serial number in hexadecimal, a '-' between.
    char* at = name;
    for (char c : {'.', 'c', 'o', 'p', 'y', '-'}) *at++ = c;
    auto hex = [&](unsigned n) {
        char digits[8];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[n & 15];
            n >>= 4;
        } while (n != 0);
        while (count > 0) *at++ = digits[--count];
    };
    hex(process);
    *at++ = '-';
    hex(serial++);
    *at = 0;
    return name;
}

void removetemporaryonsignals() { guardendingsignals(ontermination, before); }

int createtemporary(const std::string& folder, mode_t mode, temporarynames& names, std::string& path) {
    changinghandsnow change;
    for (int tries = 0; tries < 100; ++tries) {
        path = folder;
        path += names.next();
        if (path.size() >= sizeof temporarypath) {
            change.done(false);
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(temporarypath, path.c_str(), path.size() + 1);
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd < 0 && (errno == EEXIST || (errno == EINTR && waitingsignal == 0))) continue;
        int e = errno;
        change.done(fd >= 0);
        errno = e;
        return fd;
    }
    change.done(false);
    errno = EEXIST;
    return -1;
}

int renametemporary(const std::string& temporary, const std::string& target, bool replace) {
    changinghandsnow change;
    int e = 0;
    if (replace) {
        if (::rename(temporary.c_str(), target.c_str()) != 0) e = errno;
    } else {
        e = renamenoreplace(temporary.c_str(), target.c_str());
    }
    change.done(e != 0);
    return e;
}

void discardtemporary(const std::string& temporary) {
    changinghandsnow change;
    ::unlink(temporary.c_str());
    change.done(false);
}
