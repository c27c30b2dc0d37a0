// Drives one program run for the benchmarks: in a pseudo-terminal whose screen libvterm
// keeps (type keys when the screen shows a text), or plainly with files as its input and
// output; reports the bytes sent to the terminal, the times and the child's resource use.
//
//   ptydrive [-C dir] [-o figures] [-T seconds] [-w text | -k keys | -K keys]... -- program args
//   ptydrive -p [-C dir] [-o figures] [-i in] [-O out] -- program args
//
// -w waits until the screen shows text, -k types keys (\r, \e and \\ are understood), -r
// types keys and again every second while the screen still shows the text last waited for
// (a key that a screen may discard before it waits), -K types keys again every 300 ms until
// the program ends (a last key that the program may discard while a tune plays). The figures are name=value lines: bytes, title_ms (from the
// start to the first -w text on the screen), done_ms (from the last -k to the last -w),
// run_ms, exit, user_us, system_us, maxrss_kb.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using steadyclock = std::chrono::steady_clock;

struct step {
    char kind;  // 'w', 'k', 'r' or 'K'
    std::string what;
};

struct options {
    std::string dir;
    std::string figures;
    std::string in;
    std::string out;
    double timeout = 900;
    bool plain = false;
    std::vector<step> steps;
    std::vector<char*> command;
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: ptydrive [-p] [-C dir] [-o figures] [-T seconds] [-i in] [-O out]\n"
                 "                [-w text | -k keys | -K keys]... -- program [args]\n");
    std::exit(64);
}

std::string unescape(const char* s) {
    std::string r;
    for (; *s != 0; ++s) {
        if (*s != '\\' || s[1] == 0) {
            r += *s;
            continue;
        }
        ++s;
        switch (*s) {
        case 'r': r += '\r'; break;
        case 'n': r += '\n'; break;
        case 'e': r += '\x1b'; break;
        default: r += *s; break;
        }
    }
    return r;
}

options parse(int argc, char** argv) {
    options o;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "-p") {
            o.plain = true;
            continue;
        }
        if (i + 1 >= argc) usage();
        const char* v = argv[++i];
        if (a == "-C") o.dir = v;
        else if (a == "-o") o.figures = v;
        else if (a == "-i") o.in = v;
        else if (a == "-O") o.out = v;
        else if (a == "-T") o.timeout = std::atof(v);
        else if (a == "-w") o.steps.push_back({'w', v});
        else if (a == "-k" || a == "-r" || a == "-K") o.steps.push_back({a[1], unescape(v)});
        else usage();
    }
    for (; i < argc; ++i) o.command.push_back(argv[i]);
    if (o.command.empty()) usage();
    o.command.push_back(nullptr);
    return o;
}

double millisecondssince(steadyclock::time_point t) {
    return std::chrono::duration<double, std::milli>(steadyclock::now() - t).count();
}

void writeall(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Answers of the emulator to the program's queries go back to the program.
void answer(const char* bytes, std::size_t len, void* user) {
    writeall(*static_cast<int*>(user), std::string(bytes, len));
}

class screen {
public:
    screen() {
        vt = vterm_new(25, 80);
        vterm_set_utf8(vt, 1);
        vs = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(vs, 1);
        vterm_screen_reset(vs, 1);
    }
    ~screen() { vterm_free(vt); }
    screen(const screen&) = delete;
    screen& operator=(const screen&) = delete;

    void answerto(int* fd) { vterm_output_set_callback(vt, answer, fd); }
    void feed(const char* p, std::size_t n) { vterm_input_write(vt, p, n); }

    std::string text() const {
        std::string all;
        char row[80 * 4 + 1];
        for (int r = 0; r < 25; ++r) {
            VTermRect rect{r, r + 1, 0, 80};
            std::size_t n = vterm_screen_get_text(vs, row, sizeof row - 1, rect);
            all.append(row, n);
            all += '\n';
        }
        return all;
    }

private:
    VTerm* vt = nullptr;
    VTermScreen* vs = nullptr;
};

struct outcome {
    long long bytes = 0;
    double titlems = -1;
    double donems = -1;
    double runms = 0;
    int exit = -1;
    rusage use{};
};

int exitof(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void intochild(const options& o) {
    if (!o.dir.empty() && ::chdir(o.dir.c_str()) != 0) _exit(126);
}

bool runplain(const options& o, outcome& r) {
    auto start = steadyclock::now();
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        intochild(o);
        if (!o.in.empty()) {
            int fd = ::open(o.in.c_str(), O_RDONLY);
            if (fd < 0 || ::dup2(fd, 0) < 0) _exit(126);
            ::close(fd);
        }
        if (!o.out.empty()) {
            int fd = ::open(o.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0 || ::dup2(fd, 1) < 0) _exit(126);
            ::close(fd);
        }
        ::execvp(o.command[0], o.command.data());
        _exit(127);
    }
    int status = 0;
    while (::wait4(child, &status, 0, &r.use) < 0 && errno == EINTR) {
    }
    r.runms = millisecondssince(start);
    r.exit = exitof(status);
    return r.exit == 0;
}

bool runinterminal(const options& o, outcome& r) {
    screen term;
    int master = -1;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    auto start = steadyclock::now();
    pid_t child = ::forkpty(&master, nullptr, nullptr, &ws);
    if (child < 0) return false;
    if (child == 0) {
        intochild(o);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        ::execvp(o.command[0], o.command.data());
        _exit(127);
    }
    term.answerto(&master);
    auto deadline = start + std::chrono::milliseconds(static_cast<long long>(o.timeout * 1000));
    std::size_t next = 0;
    bool waitedonce = false;
    bool ended = false;
    bool open = true;
    int status = 0;
    std::string repeat;
    auto lastrepeat = steadyclock::now();
    std::string again;       // keys typed again while the screen shows stillshown
    std::string stillshown;  // the text last waited for
    auto lastagain = steadyclock::now();
    steadyclock::time_point lastkeys = start;
    std::string shown;

    auto readsome = [&](int milliseconds) {
        pollfd p{master, POLLIN, 0};
        int k = ::poll(&p, 1, milliseconds);
        if (k <= 0) return;
        char buffer[65536];
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            r.bytes += n;
            term.feed(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            open = false;  // EIO: every copy of the terminal's other end is closed
        } else if (n == 0) {
            open = false;
        }
    };

    while (!ended || open) {
        if (steadyclock::now() > deadline) {
            std::fprintf(stderr, "ptydrive: %s: gave up waiting (step %zu); the screen:\n%s",
                         o.command[0], next + 1, term.text().c_str());
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &r.use);
            ::close(master);
            return false;
        }
        while (next < o.steps.size() && o.steps[next].kind != 'w') {
            const step& s = o.steps[next++];
            writeall(master, s.what);
            lastkeys = steadyclock::now();
            if (s.kind == 'K') {
                repeat = s.what;
                lastrepeat = lastkeys;
            }
            if (s.kind == 'r') {
                again = s.what;
                lastagain = lastkeys;
            }
        }
        if (next < o.steps.size()) {
            shown = term.text();
            if (!again.empty() && shown.find(stillshown) == std::string::npos) again.clear();
            if (!again.empty() && millisecondssince(lastagain) > 1000) {
                writeall(master, again);
                lastagain = steadyclock::now();
            }
            if (shown.find(o.steps[next].what) != std::string::npos) {
                stillshown = o.steps[next].what;
                again.clear();
                if (!waitedonce) r.titlems = millisecondssince(start);
                waitedonce = true;
                r.donems = std::chrono::duration<double, std::milli>(steadyclock::now() - lastkeys).count();
                ++next;
                continue;
            }
        }
        if (!repeat.empty() && !ended && millisecondssince(lastrepeat) > 300) {
            writeall(master, repeat);
            lastrepeat = steadyclock::now();
        }
        if (open) readsome(ended ? 50 : 20);
        if (!ended) {
            pid_t w = ::wait4(child, &status, WNOHANG, &r.use);
            if (w == child) {
                ended = true;
                r.runms = millisecondssince(start);
            }
        }
        if (ended && !open) break;
        if (ended && next >= o.steps.size()) {
            // What the program wrote last may still be in the terminal: read it, then stop.
            for (int i = 0; i < 100 && open; ++i) readsome(10);
            break;
        }
    }
    ::close(master);
    r.exit = exitof(status);
    if (next < o.steps.size()) {
        std::fprintf(stderr, "ptydrive: %s ended before the screen showed \"%s\"; the screen:\n%s",
                     o.command[0], o.steps[next].what.c_str(), term.text().c_str());
        return false;
    }
    return r.exit == 0;
}

double microseconds(const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; }

}  // namespace

int main(int argc, char** argv) {
    options o = parse(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    outcome r;
    bool good = o.plain ? runplain(o, r) : runinterminal(o, r);
    if (!o.figures.empty()) {
        std::FILE* f = std::fopen(o.figures.c_str(), "a");
        if (f == nullptr) return 70;
        std::fprintf(f, "bytes=%lld\ntitle_ms=%.2f\ndone_ms=%.2f\nrun_ms=%.2f\nexit=%d\n", r.bytes,
                     r.titlems, r.donems, r.runms, r.exit);
        std::fprintf(f, "user_us=%.0f\nsystem_us=%.0f\nmaxrss_kb=%ld\n", microseconds(r.use.ru_utime),
                     microseconds(r.use.ru_stime), r.use.ru_maxrss);
        std::fclose(f);
    }
    if (!good) {
        std::fprintf(stderr, "ptydrive: %s: the run failed (exit %d)\n", o.command[0], r.exit);
        return 1;
    }
    return 0;
}
