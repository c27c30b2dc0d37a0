// A signal that ends the program while a temporary copy's name changes hands: as it is
// made, and as it takes the copy's name. The calls that change the name are this test's
// own, which send the signal in the middle of the change; the program ends by that signal
// once the change is done, and leaves the copy whole under its name or not at all, never a
// temporary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/posix/temporarycopy.h"

namespace fs = std::filesystem;

namespace {

enum class when { never, creating, beforerename, afterrename, afterwards };
volatile when sendat = when::never;

bool temporaryname(const char* path) { return std::strstr(path, "/.copy-") != nullptr; }

}  // namespace

// The C library's calls, made by the system calls themselves, with the signal sent where the
// case asks. The copy's code links to these in this program.
namespace {

int opened(const char* path, int flags, mode_t mode) {
    int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
    if (fd >= 0 && sendat == when::creating && temporaryname(path)) std::raise(SIGTERM);
    return fd;
}

}  // namespace

// Both names of the call, one body: a build for 64-bit file offsets calls open64.
#define PARNO_OPEN_CALL(name)                                  \
    extern "C" int name(const char* path, int flags, ...) {    \
        mode_t mode = 0;                                       \
        if ((flags & O_CREAT) != 0) {                          \
            va_list a;                                         \
            va_start(a, flags);                                \
            mode = static_cast<mode_t>(va_arg(a, int));        \
            va_end(a);                                         \
        }                                                      \
        return opened(path, flags, mode);                      \
    }
PARNO_OPEN_CALL(open)
PARNO_OPEN_CALL(open64)

namespace {

int renamed(long number, const char* from, const char* to, unsigned flags) {
    if (sendat == when::beforerename && temporaryname(from)) std::raise(SIGTERM);
    int r = number == SYS_rename ? static_cast<int>(::syscall(SYS_rename, from, to))
                                 : static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from,
                                                              AT_FDCWD, to, flags));
    if (sendat == when::afterrename && temporaryname(from)) std::raise(SIGTERM);
    return r;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) { return renamed(SYS_rename, from, to, 0); }
extern "C" int renameat2(int, const char* from, int, const char* to, unsigned flags) {
    return renamed(SYS_renameat2, from, to, flags);
}

namespace {

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    return names;
}

TEST(TemporaryCopy, ASignalWhileTheNameChangesHandsWaitsForTheChange) {
    struct signalcase {
        when at;
        bool replace;  // an earlier copy is there
        bool copied;   // the copy is there when the program has ended
    } cases[] = {
        {when::creating, false, false},     {when::beforerename, false, true},
        {when::afterrename, false, true},   {when::beforerename, true, true},
        {when::afterrename, true, true},    {when::afterwards, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at) * 10 + (c.replace ? 1 : 0));
        std::string dir = fs::temp_directory_path() / ("temporarycopy." + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directory(dir);
        std::string target = dir + "/COPY.PNX";
        if (c.replace) std::ofstream(target) << "earlier";
        pid_t pid = ::fork();
        if (pid == 0) {
            removetemporaryonsignals();
            sendat = c.at;
            std::string temporary;
            temporarynames names;
            int fd = createtemporary(dir + "/", 0644, names, temporary);
            if (fd < 0 || ::write(fd, "whole", 5) != 5 || ::close(fd) != 0) ::_exit(120);
            if (renametemporary(temporary, target, c.replace) != 0) ::_exit(121);
            if (c.at == when::afterwards) std::raise(SIGTERM);
            ::_exit(0);
        }
        int w = 0;
        ASSERT_EQ(::waitpid(pid, &w, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(w)) << "ended with " << (WIFEXITED(w) ? WEXITSTATUS(w) : -1);
        EXPECT_EQ(WTERMSIG(w), SIGTERM);
        std::vector<std::string> want;
        if (c.copied || c.replace) want.push_back("COPY.PNX");
        EXPECT_EQ(entries(dir), want);
        if (c.copied) {
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "whole");
        }
        fs::remove_all(dir);
    }
}

}  // namespace
