// A program run in a pseudo-terminal whose screen is read cell by cell through libvterm:
// the end-to-end harness of the programs on a real terminal.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

class vtermsession {
public:
    // Starts program with args in a pseudo-terminal of rows x columns (TERM=xterm-256color,
    // LANG=C.UTF-8, and environment's NAME=value entries), in a fresh temporary directory
    // that is its working directory, holding copies of the files named in files.
    explicit vtermsession(const std::string& program, const std::vector<std::string>& args = {},
                          int rows = 25, int columns = 80,
                          const std::vector<std::string>& environment = {},
                          const std::vector<std::string>& files = {});
    vtermsession(const vtermsession&) = delete;
    vtermsession& operator=(const vtermsession&) = delete;
    ~vtermsession();  // kills a program still running, removes the directory

    const std::string& directory() const { return dir; }
    pid_t pid() const { return child; }

    void type(const std::string& bytes);  // as the keyboard sends them
    void signal(int sig);
    void hangup();  // the terminal goes away; the screen is no longer read
    void resize(int newrows, int newcolumns);  // as a window changes size (SIGWINCH)

    // Reads the program's output until the screen shows s (UTF-8) somewhere, or the time is
    // up; false then. The times are bounds for a failure, never waits: a busy machine, or a
    // test run under valgrind, only makes a passing test slower.
    bool waitfortext(const std::string& s, int milliseconds = 30000);
    // Reads the output until row r reads exactly s (trailing blanks aside), or the time is up.
    bool waitforrow(int r, const std::string& s, int milliseconds = 30000);
    // Reads the output until done() holds, or the time is up; false then.
    bool waitfor(const std::function<bool()>& done, int milliseconds = 30000);
    // Reads the output until the whole screen (screentext) is s, or the time is up.
    bool waitforscreen(const std::string& s, int milliseconds = 30000);
    // Reads the output until the program has ended; false when it did not in time.
    bool waitforexit(int milliseconds = 30000);
    // Reads the output until the program has read every key typed so far (the terminal holds
    // none of them for it), or the time is up. What it does with them comes after; a test
    // sees that by the next picture it waits for.
    bool waitforkeystaken(int milliseconds = 30000);
    // Reads the output for a while.
    void settle(int milliseconds);

    bool ended() const { return finished; }
    int exitcode() const;  // the exit status, or 128 + the signal that ended it
    int killedby() const;  // the signal that killed the program, 0 when it exited
    // Whether the terminal reads lines and echoes them, as a shell leaves it.
    bool linemode() const;

    std::string row(int r) const;       // 1-based, UTF-8, trailing blanks dropped
    std::string screentext() const;     // every row, joined by '\n'
    char32_t glyph(int r, int c) const;  // 1-based
    bool reverse(int r, int c) const;
    // The cell's foreground and background as the terminal's colour numbers, -1 for its own.
    std::pair<int, int> colours(int r, int c) const;
    bool cursorvisible() const { return visible; }
    // The shape a program last asked for: VTERM_PROP_CURSORSHAPE_BLOCK, _UNDERLINE or
    // _BAR_LEFT.
    int cursorshape() const { return shape; }
    bool altscreen() const { return alternate; }
    int cursorrow() const;     // 1-based
    int cursorcolumn() const;  // 1-based

    // Everything the program wrote to the terminal, byte for byte.
    const std::string& written() const { return output; }
    // The window sizes the program asked for (the xterm request ESC [ 8 ; rows ; columns t),
    // as rows and columns, in order. While grantsize is set the test side plays a terminal
    // that grants each request: the pseudo-terminal takes the size asked for.
    const std::vector<std::pair<int, int>>& sizerequests() const { return requests; }
    bool grantsize = false;

    // Terminal state kept by the emulator's callbacks.
    int bells = 0;
    bool visible = true;
    bool alternate = false;
    int shape = 1;  // the block, as libvterm starts

private:
    void pump(int milliseconds);
    void feed();  // pending output to the emulator, up to where a wait is done
    void take(const char* bytes, std::size_t n);  // output of the program, to the emulator
    void reap();

    VTerm* vt = nullptr;
    VTermScreen* vs = nullptr;
    int master = -1;
    pid_t child = -1;
    bool finished = false;
    int waitstatus = 0;
    int rows;
    int columns;
    std::string dir;
    std::string output;
    std::string pending;  // read from the program, not yet given to the emulator
    const std::function<bool()>* watching = nullptr;  // what a wait looks for, during it
    std::size_t scanned = 0;  // how much of output has been looked through for requests
    std::vector<std::pair<int, int>> requests;
    // What the program's count of bytes read must reach before it has read every key typed
    // since the last wait for them; -1 with none typed, or where the count cannot be read.
    long long keysread = -1;
};

// Runs program with standard input from /dev/null and its output captured (no terminal
// at all); returns its exit code.
int runwithoutterminal(const std::string& program, std::string& out, std::string& err);
