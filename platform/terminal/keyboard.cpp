#include "platform/terminal/keyboard.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <csignal>
#include <cwchar>
#include <vector>

#include "base/keycodes.h"
#include "platform/posix/clock.h"
#include "platform/posix/signals.h"

namespace {

// The code curses gives the key of a terminfo capability, when the terminal has the key.
int terminfokey(const char* name) {
    char* sequence = tigetstr(name);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return 0;
    int code = key_defined(sequence);
    return code > 0 ? code : 0;
}

}  // namespace

void terminalkeyboard::start() { decoder = keydecoder(makekeytable(terminfokey)); }

namespace {

// The next input curses has: false when there is none. In a UTF-8 locale characters are
// read whole; otherwise byte by byte, each the locale's character, and a byte that is no
// character of the locale is left out alone (dropped: ignored is true).
bool nextinput(bool utf8, terminalinput& in, bool& ignored) {
    ignored = false;
    if (utf8) {
        wint_t wc = 0;
        int r = get_wch(&wc);
        if (r == ERR) return false;
        in = {r == KEY_CODE_YES, static_cast<std::uint32_t>(wc)};
        return true;
    }
    int r = getch();
    if (r == ERR) return false;
    if (r >= KEY_MIN) {
        in = {true, static_cast<std::uint32_t>(r)};
        return true;
    }
    wint_t wc = btowc(r & 0xFF);
    ignored = wc == WEOF;
    in = {false, static_cast<std::uint32_t>(wc)};
    return true;
}

}  // namespace

// Keys typed while the terminal shows a notice instead of the screen are dropped: the
// screen they would answer is not in sight. Ctrl-C and Ctrl-Break there end the program as
// the interrupt signal does, which raw mode keeps from coming; any other key at the notice
// that the screen uses all 25 rows of a 24-row terminal shows it without its top row.
void terminalkeyboard::dropatnotice(std::vector<pckey>& out, std::size_t from) {
    terminaldisplay::notice shown = screen.shownnotice();
    if (shown == terminaldisplay::notice::none) return;
    bool other = false;
    for (std::size_t i = from; i < out.size(); ++i) {
        if (out[i].ctrlbreak || out[i].ch == ctl::ctrlbreak)
            notestop(SIGINT);
        else
            other = true;
    }
    out.resize(from);
    if (other && stoppedbysignal() == 0 && shown == terminaldisplay::notice::allrows) screen.dismissnotice();
}

// Takes everything curses has to give now, typed keys into the queue.
void terminalkeyboard::readwaiting() {
    if (!screen.active() || lost) return;
    std::vector<pckey> out;
    terminalinput in;
    bool ignored = false;
    while (nextinput(screen.utf8(), in, ignored)) {
        if (ignored) continue;
        if (in.iskey && in.value == KEY_RESIZE) {
            screen.resized();
            continue;
        }
        std::size_t before = out.size();
        decoder.feed(in, monotonicnanoseconds(), out);
        dropatnotice(out, before);
    }
    std::size_t before = out.size();
    decoder.expire(monotonicnanoseconds(), out);
    dropatnotice(out, before);
    queue.insert(queue.end(), out.begin(), out.end());
}

void terminalkeyboard::idle(std::int64_t deadline) {
    // Curses may already hold input it read with an earlier key: that needs no waiting.
    readwaiting();
    if (!queue.empty() || stoprequested()) return;
    if (std::int64_t d = decoder.deadline(); d != 0 && d < deadline) deadline = d;

    // The stop signals are held back until the wait itself lets them in, so that a signal
    // that comes just before it cannot leave the wait running to its deadline.
    sigset_t stops = stopsignalset(), before;
    sigprocmask(SIG_BLOCK, &stops, &before);
    std::int64_t left = deadline - monotonicnanoseconds();
    if (stoppedbysignal() == 0 && left > 0) {
        timespec wait{};
        wait.tv_sec = static_cast<time_t>(left / 1000000000LL);
        wait.tv_nsec = static_cast<long>(left % 1000000000LL);
        pollfd in{0, POLLIN, 0};
        int r = ppoll(&in, 1, &wait, &before);
        if (r > 0) {
            if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) {
                lost = true;
            } else if (in.revents & POLLIN) {
                // Readable with nothing to read is the end of the input.
                int waiting = 0;
                if (ioctl(0, FIONREAD, &waiting) != 0 || waiting == 0) lost = true;
            }
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool terminalkeyboard::stoprequested() { return stoppedbysignal() != 0 || lost; }
