/*
 * Runs a program in a pseudo-terminal and plays its output into a libvterm emulator, whose cells
 * the tests read. Output moves in steps: pump reads the master into pending, feed cuts that into
 * slices, and take logs each slice, gives it to the emulator and picks out size requests. Nothing
 * reads in the background, so the screen, the bells and the exit status move on only while a wait
 * or settle pumps. waitfor shares its condition with feed through watching, which lets feeding
 * halt at a matching screen. Typed keys and the emulator's answers go back through the same
 * master. runwithoutterminal stands apart and uses plain pipes.
 */
#include "tests/vterm/vtermsession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/cp437.h"

namespace {

// libvterm calls this from inside vterm_input_write, so the session's fields change in the middle
// of take. The property decides which member of the value holds: boolean for the two switches,
// number for the shape.
int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<vtermsession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) s->visible = val->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) s->alternate = val->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) s->shape = val->number;
    return 1;
}

// Answers of the emulator (to queries of the program) go back to the program.
void answer(const char* bytes, std::size_t len, void* user) {
    // user points at the session's own master field, so after a hangup this reads -1, the write
    // fails and the answer is dropped.
    int fd = *static_cast<int*>(user);
    while (len > 0) {
        ssize_t n = write(fd, bytes, len);
        if (n <= 0) return;
        bytes += n;
        len -= static_cast<std::size_t>(n);
    }
}

int bell(void* user) {
    ++static_cast<vtermsession*>(user)->bells;
    return 1;
}

VTermScreenCallbacks callbacks() {
    VTermScreenCallbacks cb{};
    cb.settermprop = settermprop;
    cb.bell = bell;
    return cb;
}
// libvterm keeps the pointer it is given, so the table must outlive every session; which session
// is meant comes through user.
const VTermScreenCallbacks screencallbacks = callbacks();

using steadyclock = std::chrono::steady_clock;

}  // namespace

vtermsession::vtermsession(const std::string& program, const std::vector<std::string>& args,
                           int r, int c, const std::vector<std::string>& environment,
                           const std::vector<std::string>& files)
    : rows(r), columns(c) {
    char pattern[] = "/tmp/vtermXXXXXX";
    if (mkdtemp(pattern) != nullptr) dir = pattern;
    for (const std::string& f : files) {
        std::error_code failed;
        std::filesystem::path from(f);
        // Only the last part of the name is kept, so data/a.txt arrives as a.txt. Without options
        // copy_file does not overwrite: of two files with the same last part the first stays.
        std::filesystem::copy_file(from, std::filesystem::path(dir) / from.filename(), failed);
    }

    vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    vs = vterm_obtain_screen(vt);
    vterm_screen_set_callbacks(vs, &screencallbacks, this);
    // Without this libvterm has no second buffer, and a program's switch to the alternate screen
    // is not carried out.
    vterm_screen_enable_altscreen(vs, 1);
    vterm_screen_reset(vs, 1);

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    // The size goes in with the fork, so the program finds it at its first query, with no SIGWINCH
    // needed.
    child = forkpty(&master, nullptr, nullptr, &ws);
    if (child == 0) {
        // _exit leaves out the exit handlers and stdio buffers copied from the test process.
        // exitcode then shows 126 for a directory that could not be entered, 127 for a program
        // that could not be started.
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        // LC_ALL and LC_CTYPE outrank LANG, so an inherited one would undo the UTF-8 setting.
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        // curses keeps its terminal descriptions to the end on purpose; a library loaded
        // ahead of the sanitizers' runtime (a test's LD_PRELOAD) is wanted.
        setenv("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0", 1);
        // putenv stores the pointer itself; the strings live until execv copies them. Coming last,
        // an entry such as TERM=vt100 replaces the value set above.
        for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (master >= 0) vterm_output_set_callback(vt, answer, &master);
}

vtermsession::~vtermsession() {
    // Once finished is set the child has been reaped and its number may belong to another process,
    // so it must not be signalled.
    if (child > 0 && !finished) {
        kill(child, SIGKILL);
        waitpid(child, &waitstatus, 0);
    }
    if (master >= 0) close(master);
    vterm_free(vt);
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
}

void vtermsession::reap() {
    if (finished || child <= 0) return;
    if (waitpid(child, &waitstatus, WNOHANG) == child) finished = true;
}

void vtermsession::pump(int milliseconds) {
    if (master < 0) {
        usleep(static_cast<useconds_t>(milliseconds) * 1000);
        reap();
        return;
    }
    // New output is read only when the old is used up; what feed held back at a match is fed
    // first, without waiting in poll.
    if (pending.empty()) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) > 0 && (p.revents & POLLIN) != 0) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) pending.append(buffer, static_cast<std::size_t>(n));
        }
    }
    feed();
    reap();
}

void vtermsession::feed() {
    // A picture that stood only briefly (a progress line while the tune plays) is seen
    // however far the test has fallen behind the program: the output goes to the emulator
    // a control sequence at a time, and a wait looks at the screen before each one. It
    // stops where the screen is what it waits for; the rest is kept for the next wait.
    std::size_t done = 0;
    while (done < pending.size()) {
        // The search starts one past done, so an escape at done opens the slice instead of ending
        // it: "ab ESC[H cd ESC[K" goes out as "ab", "ESC[H cd" and "ESC[K". A sequence cut by the
        // end of a read is completed by the next write, as libvterm keeps its parsing state.
        std::size_t next = pending.find('\x1b', done + 1);
        if (next == std::string::npos) next = pending.size();
        take(pending.data() + done, next - done);
        done = next;
        if (watching != nullptr && (*watching)()) break;
    }
    pending.erase(0, done);
}

void vtermsession::take(const char* bytes, std::size_t n) {
    output.append(bytes, n);
    vterm_input_write(vt, bytes, n);
    // The size requests whole so far, however the reads cut them.
    const std::string start = "\x1b[8;";
    for (;;) {
        std::size_t at = output.find(start, scanned);
        if (at == std::string::npos) {
            // The last three bytes may be the beginning of a four-byte start, so they are looked
            // at again. With 100 bytes ending in ESC [ 8, scanned becomes 97, the place of that
            // ESC.
            scanned = output.size() < start.size() ? 0 : output.size() - start.size() + 1;
            return;
        }
        std::size_t end = output.find('t', at);
        if (end == std::string::npos) {
            // The request has no end yet; the next call starts again from its first byte.
            scanned = at;
            return;
        }
        scanned = end + 1;
        int r = 0, c = 0;
        char t = 0;
        // For ESC [ 8 ; 30 ; 90 t this is "30;90t", which gives r = 30, c = 90 and t = 't'.
        std::string request = output.substr(at + start.size(), end + 1 - at - start.size());
        if (std::sscanf(request.c_str(), "%d;%d%c", &r, &c, &t) != 3 || t != 't') continue;
        requests.emplace_back(r, c);
        if (grantsize) resize(r, c);
    }
}

namespace {

// The bytes the process has read so far, files and terminal alike (rchar of /proc/PID/io),
// or -1 where that cannot be read.
long long bytesreadby(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/io").c_str(), "r");
    if (f == nullptr) return -1;
    long long n = -1;
    if (std::fscanf(f, "rchar: %lld", &n) != 1) n = -1;
    std::fclose(f);
    return n;
}

}  // namespace

void vtermsession::type(const std::string& bytes) {
    // What the program must have read before every key typed so far is its: the kernel hands
    // the keys on to the terminal's own side a little later, so an empty input there alone
    // does not say they were read.
    if (keysread < 0) {
        long long before = child > 0 && !finished ? bytesreadby(child) : -1;
        if (before >= 0) keysread = before;
    }
    // The goal adds up over calls: from a count of 5000, three bytes and then two make it 5005.
    // The starting count is taken before the write, since the program may read the keys at once.
    if (keysread >= 0) keysread += static_cast<long long>(bytes.size());
    answer(bytes.data(), bytes.size(), &master);
}

void vtermsession::signal(int sig) {
    if (child > 0 && !finished) kill(child, sig);
}

void vtermsession::hangup() {
    if (master >= 0) close(master);
    // With -1 pump sleeps instead of polling, and the destructor does not close the descriptor
    // twice. Output still in pending is then fed only by waitforexit.
    master = -1;
}

void vtermsession::resize(int newrows, int newcolumns) {
    // row and screentext loop up to these, so they must change together with the emulator's size.
    rows = newrows;
    columns = newcolumns;
    vterm_set_size(vt, rows, columns);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ioctl(master, TIOCSWINSZ, &ws);  // the kernel tells the program by SIGWINCH
}

bool vtermsession::waitfortext(const std::string& s, int milliseconds) {
    return waitfor([&] { return screentext().find(s) != std::string::npos; }, milliseconds);
}

bool vtermsession::waitforrow(int r, const std::string& s, int milliseconds) {
    return waitfor([&] { return row(r) == s; }, milliseconds);
}

bool vtermsession::waitfor(const std::function<bool()>& done, int milliseconds) {
    auto end = steadyclock::now() + std::chrono::milliseconds(milliseconds);
    // Clears watching on every way out, an exception from done() included; otherwise a later feed
    // would call a condition that no longer exists.
    struct watch {
        const std::function<bool()>*& at;
        ~watch() { at = nullptr; }
    } w{watching = &done};
    for (;;) {
        // The condition comes before the clock, so a limit of 0 still gets one look and what the
        // last pump brought still counts.
        if (done()) return true;
        if (steadyclock::now() >= end) return false;
        pump(20);
    }
}

bool vtermsession::waitforkeystaken(int milliseconds) {
    const char* name = master >= 0 ? ptsname(master) : nullptr;
    if (name == nullptr) return false;
    std::string slave = name;
    bool done = waitfor([&] {
        // The terminal's own side: what waits in its input for the program to read.
        int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return finished;
        int waiting = 0;
        bool taken = ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0;
        ::close(fd);
        if (taken && keysread >= 0 && !finished) {
            long long read = bytesreadby(child);
            // Where the count cannot be read, an empty input has to be enough.
            taken = read < 0 || read >= keysread;
        }
        return taken;
    }, milliseconds);
    // The next key typed takes a new starting count. After a timeout the old goal stands, and
    // further keys add to it.
    if (done) keysread = -1;
    return done;
}

bool vtermsession::waitforscreen(const std::string& s, int milliseconds) {
    return waitfor([&] { return screentext() == s; }, milliseconds);
}

bool vtermsession::waitforexit(int milliseconds) {
    auto end = steadyclock::now() + std::chrono::milliseconds(milliseconds);
    while (!finished && steadyclock::now() < end) pump(20);
    if (!finished) return false;
    // No condition is being watched here, so this feeds everything an earlier wait held back.
    feed();
    if (master < 0) return true;
    // What the program wrote last is still in the pseudo-terminal.
    for (int i = 0; i < 50; ++i) {
        pollfd p{master, POLLIN, 0};
        // Ten milliseconds without input end the draining. The 50 rounds limit it to 204800 bytes,
        // so a surviving child process that keeps writing cannot hold the wait for ever.
        if (::poll(&p, 1, 10) <= 0 || (p.revents & POLLIN) == 0) break;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        feed();
    }
    return true;
}

void vtermsession::settle(int milliseconds) {
    auto end = steadyclock::now() + std::chrono::milliseconds(milliseconds);
    while (steadyclock::now() < end) pump(10);
}

int vtermsession::exitcode() const {
    // waitstatus starts at 0, which decodes as an exit with status 0, so the result has a meaning
    // only once ended() is true. A program ended by SIGKILL (9) gives 137.
    if (WIFEXITED(waitstatus)) return WEXITSTATUS(waitstatus);
    if (WIFSIGNALED(waitstatus)) return 128 + WTERMSIG(waitstatus);
    return -1;
}

int vtermsession::killedby() const { return WIFSIGNALED(waitstatus) ? WTERMSIG(waitstatus) : 0; }

bool vtermsession::linemode() const {
    termios t{};
    if (master < 0 || tcgetattr(master, &t) != 0) return false;
    return (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

char32_t vtermsession::glyph(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vs, VTermPos{r - 1, c - 1}, &cell);
    // A cell nothing was written to holds 0; as a blank it can be trimmed by row.
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

bool vtermsession::reverse(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vs, VTermPos{r - 1, c - 1}, &cell);
    return cell.attrs.reverse != 0;
}

std::pair<int, int> vtermsession::colours(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vs, VTermPos{r - 1, c - 1}, &cell);
    // The default flag is asked first, because a default colour can carry an index or RGB value as
    // well. Direct RGB colours also give -1.
    auto number = [](const VTermColor& k, bool def) { return def || !VTERM_COLOR_IS_INDEXED(&k) ? -1 : k.indexed.idx; };
    return {number(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)), number(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))};
}

std::string vtermsession::row(int r) const {
    std::string s;
    // Trimming by bytes afterwards cannot split a glyph, since no byte of a longer UTF-8 sequence
    // equals a blank.
    for (int c = 1; c <= columns; ++c) appendutf8(s, glyph(r, c));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string vtermsession::screentext() const {
    std::string s;
    for (int r = 1; r <= rows; ++r) {
        if (r > 1) s += '\n';
        s += row(r);
    }
    return s;
}

int vtermsession::cursorrow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return pos.row + 1;
}

int vtermsession::cursorcolumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return pos.col + 1;
}

int runwithoutterminal(const std::string& program, std::string& out, std::string& err) {
    int outpipe[2];
    int errpipe[2];
    if (pipe(outpipe) != 0 || pipe(errpipe) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        dup2(outpipe[1], 1);
        dup2(errpipe[1], 2);
        close(outpipe[0]);
        close(errpipe[0]);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held a writing end, the reads below would never see the end of the output.
    close(outpipe[1]);
    close(errpipe[1]);
    // Both pipes are watched together; reading one to its end first could leave the program stuck
    // on the other once that is full.
    pollfd fds[2] = {{outpipe[0], POLLIN, 0}, {errpipe[0], POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    int openpipes = 2;
    while (openpipes > 0) {
        // Five seconds of silence on both pipes end the capture; the exit is still waited for
        // below.
        if (::poll(fds, 2, 5000) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a closed pipe may report only a hangup, and the
            // read must then return 0 to count it off.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[1024];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                // poll passes over negative descriptors and sets their revents to 0.
                fds[i].fd = -1;
                --openpipes;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
