// The wine prefix of a test program of the Windows programs: made once in a fresh
// temporary folder before the first test, with its wine server kept until the end, then
// removed. Each test is skipped with the reason where the Windows build or wine is missing.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// Runs a command to its end with no terminal and nothing read; its exit status.
inline int runquietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WinePrefix : public testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        why = WINDOWS_WHY;
        if (why.empty() && (!fs::exists(PARNO_EXE) || !fs::exists(STRIPNO_EXE)))
            why = std::string("no Windows build at ") + PARNO_EXE;
        if (!why.empty()) return;
        std::string t = (fs::temp_directory_path() / "parnowineXXXXXX").string();
        if (::mkdtemp(t.data()) == nullptr) {
            why = "no temporary folder for the wine prefix";
            return;
        }
        prefix = t;
        setenv("WINEPREFIX", prefix.c_str(), 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        // The first start of wine makes its prefix: done once, before any program runs. The
        // wine server is kept until the end, so that no program starts while it shuts down.
        if (runquietly({"wineserver", "-p"}) != 0 || runquietly({WINE, "wineboot", "-i"}) != 0)
            why = "wine could not make its prefix";
    }
    static void TearDownTestSuite() {
        if (prefix.empty()) return;
        runquietly({"wineserver", "-k"});
        std::error_code e;
        std::filesystem::remove_all(prefix, e);
        prefix.clear();
    }
    void SetUp() override {
        if (!why.empty()) GTEST_SKIP() << why;
    }

    static inline std::string why;
    static inline std::string prefix;
};
