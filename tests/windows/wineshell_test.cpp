// Both programs built for Windows, run from the shell under wine beside the Linux programs,
// each in a folder of its own holding the same documents: the same report and error lines
// (the Windows ones with the system's line ends), the same exit statuses and the same
// copies byte for byte; wildcards expanded by the program itself, as Windows programs do;
// and Ctrl-C in the middle of a copy leaves no temporary behind.
#include <signal.h>
#include <sys/inotify.h>
#include <poll.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/hostfile.h"
#include "tests/windows/wineprefix.h"

namespace {

namespace fs = std::filesystem;

struct ran {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Starts args in the folder dir, standard input from /dev/null, standard output and error
// into the files out and err; its process.
pid_t start(const fs::path& dir, const std::vector<std::string>& args, const fs::path& out,
            const fs::path& err) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int waitfor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every file below a folder, by its path inside it, with its bytes.
std::map<std::string, std::string> filesin(const fs::path& dir) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) all[fs::relative(e.path(), dir).string()] = readfile(e.path());
    return all;
}

// A Windows text with its line ends as on Linux; fails when a line ends without CR.
std::string linuxlines(const std::string& t) {
    std::string plain;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\n') {
            EXPECT_TRUE(i > 0 && t[i - 1] == '\r') << "a line without CR in:\n" << t;
        }
        if (t[i] != '\r') plain += t[i];
    }
    return plain;
}

class WineShell : public WinePrefix {
protected:
    void SetUp() override {
        WinePrefix::SetUp();
        if (IsSkipped()) return;
        std::string t = (fs::temp_directory_path() / "parnoshellXXXXXX").string();
        ASSERT_NE(::mkdtemp(t.data()), nullptr);
        root = t;
        fs::create_directory(root / "linux");
        fs::create_directory(root / "wine");
        setenv("LANG", "C.UTF-8", 1);  // the names wine hands the program, as UTF-8
    }
    void TearDown() override {
        std::error_code e;
        if (!root.empty()) fs::remove_all(root, e);
    }

    // The same file in both folders.
    void put(const std::string& name, const std::string& bytes) {
        for (const char* side : {"linux", "wine"}) {
            fs::create_directories((root / side / name).parent_path());
            writefile(root / side / name, bytes);
        }
    }
    ran run(bool linux, bool parno, const std::vector<std::string>& args) {
        std::vector<std::string> all;
        if (linux) all = {parno ? PARNO : STRIPNO};
        else all = {WINE, parno ? PARNO_EXE : STRIPNO_EXE};
        all.insert(all.end(), args.begin(), args.end());
        ran r;
        r.status = waitfor(start(root / (linux ? "linux" : "wine"), all, root / "out", root / "err"));
        r.out = readfile(root / "out");
        r.err = readfile(root / "err");
        if (!linux) {
            r.out = linuxlines(r.out);
            r.err = linuxlines(r.err);
        }
        return r;
    }
    // Runs both programs and expects the same status and lines, with the status expected.
    void expectsame(bool parno, const std::vector<std::string>& onlinux,
                    const std::vector<std::string>& onwine, int status) {
        ran l = run(true, parno, onlinux);
        ran w = run(false, parno, onwine);
        EXPECT_EQ(l.status, status) << l.err;
        EXPECT_EQ(w.status, l.status) << w.err;
        // The folders of a report line as the Windows program was given them.
        std::replace(w.out.begin(), w.out.end(), '\\', '/');
        EXPECT_EQ(w.out, l.out);
        EXPECT_EQ(w.err, l.err);
    }

    fs::path root;
};

const std::vector<std::string> samples = {"LETTER.DOC", "MINUTES.DOC", "STORY.DOC"};

// The sample documents of one wildcard: the lines of Linux, and every copy of Linux byte for
// byte, with nothing else left in the folder.
TEST_F(WineShell, SamplesOfAWildcardAsOnLinux) {
    for (bool parno : {true, false}) {
        SCOPED_TRACE(parno ? "parno" : "stripno");
        fs::remove_all(root / "linux");
        fs::remove_all(root / "wine");
        for (const std::string& s : samples) put(s, readfile(fs::path(SAMPLES) / s));
        expectsame(parno, samples, {"*.DOC"}, 0);
        std::map<std::string, std::string> linux = filesin(root / "linux"), wine = filesin(root / "wine");
        EXPECT_EQ(linux.size(), 6u);
        EXPECT_TRUE(wine == linux);
    }
}

// A wildcard in a folder, and ? for one character; a name that matches nothing stays as it
// is and is reported as a missing document; a copy beside its document in a folder with a
// period, named with the system's backslash.
TEST_F(WineShell, WildcardsFoldersAndANameThatMatchesNothing) {
    put("sub/LETTER.DOC", readfile(fs::path(SAMPLES) / "LETTER.DOC"));
    put("sub/STORY.DOC", readfile(fs::path(SAMPLES) / "STORY.DOC"));
    put("sub/notes.txt", "not a match");
    put("ONE.DOC", readfile(fs::path(SAMPLES) / "MINUTES.DOC"));
    put("v1.0/letter.doc", readfile(fs::path(SAMPLES) / "LETTER.DOC"));
    expectsame(true, {"sub/LETTER.DOC", "sub/STORY.DOC", "ONE.DOC", "NONE*.DOC", "v1.0/letter.doc"},
               {"sub\\*.DOC", "?NE.DOC", "NONE*.DOC", "v1.0\\letter.doc"}, 1);
    EXPECT_TRUE(filesin(root / "wine") == filesin(root / "linux"));
}

// Missing documents, copies that clash with a document or with each other, a copy kept,
// a copy's name that is a folder or a link (wine shows only a link to a folder as one),
// names that are shown quoted, and the usage errors: the same lines and statuses, one
// call after another in the same folders, which end the same.
TEST_F(WineShell, FailuresAndClashesAsOnLinux) {
    std::string letter = readfile(fs::path(SAMPLES) / "LETTER.DOC");
    put("a.doc", letter);
    put("A.txt", readfile(fs::path(SAMPLES) / "STORY.DOC"));
    put("x.doc", letter);
    put("X.PNX", readfile(fs::path(SAMPLES) / "MINUTES.DOC"));  // a document, by its name a copy
    put("d.doc", letter);
    put("e.doc", letter);
    for (const char* side : {"linux", "wine"}) {
        fs::create_directory(root / side / "D.PNX");
        fs::create_directory_symlink("D.PNX", root / side / "E.PNX");  // a link to a folder
    }
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"nope.doc"}, 1},
        // Names quoted as on Linux where they hold what a line should not show raw.
        {{"a\u200e.doc", "caf\u00e9.doc", "it's.doc", "'quoted.doc"}, 1},
        {{"a.doc", "A.txt"}, 1},
        {{"x.doc", "X.PNX"}, 1},
        {{"-n", "x.doc"}, 0},
        {{"d.doc", "e.doc", "a.doc"}, 1},
        {{"--start", "0", "a.doc"}, 2},
        {{"-o", "OUT.PNX", "a.doc", "x.doc"}, 2},
        {{"--start=7", "-e", "NEW", "-o", "OUT.PNX", "x.doc"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        expectsame(true, c.args, c.args, c.status);
    }
    EXPECT_TRUE(filesin(root / "wine") == filesin(root / "linux"));
}

// Standard output that is the file a copy would replace, as the Windows shell opens it
// (wine hands a program started from a Linux shell its streams without their files'
// identities): nothing is copied, status 2, and the line on standard error.
TEST_F(WineShell, StandardOutputThatACopyWouldReplace) {
    put("x.doc", readfile(fs::path(SAMPLES) / "LETTER.DOC"));
    put("X.PNX", "an earlier copy");
    ran l;
    l.status = waitfor(start(root / "linux", {PARNO, "x.doc"}, root / "linux" / "X.PNX", root / "err"));
    l.err = readfile(root / "err");
    std::string exe = std::string("Z:") + PARNO_EXE;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    ran w;
    w.status = waitfor(start(root / "wine", {WINE, "cmd", "/c", exe + " x.doc > X.PNX"}, root / "out", root / "err"));
    w.err = linuxlines(readfile(root / "err"));
    EXPECT_EQ(l.status, 2);
    EXPECT_EQ(w.status, 2);
    EXPECT_EQ(w.err, l.err);
    EXPECT_EQ(l.err, "parno: standard output is the file X.PNX, which the copy of x.doc would replace\n");
    EXPECT_EQ(readfile(root / "wine" / "X.PNX"), "");  // emptied by the shell, not written
}

// Ctrl-C (wine gives the program SIGINT as the console's break event) once the first
// copy's temporary is there, in a call over many documents: the program ends as a program
// stopped from the console does, leaves no temporary, and every copy it left is whole.
TEST_F(WineShell, CtrlCLeavesOnlyWholeCopies) {
    std::string letter = readfile(fs::path(SAMPLES) / "LETTER.DOC");
    letter.erase(letter.find_last_not_of('\x1a') + 1);
    std::string big;
    while (big.size() < 2000000) big += letter;
    put("D.DOC", big);
    ASSERT_EQ(run(true, true, {"D.DOC"}).status, 0);
    const std::string whole = readfile(root / "linux" / "D.PNX");
    fs::path dir = root / "wine";
    // One document under many names: the copies take the room, the documents none.
    std::vector<std::string> args = {WINE, PARNO_EXE};
    for (int i = 0; i < 60; ++i) {
        std::string name = "D" + std::to_string(i) + ".DOC";
        fs::create_hard_link(dir / "D.DOC", dir / name);
        args.push_back(name);
    }
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_CREATE), 0);
    pid_t pid = start(dir, args, root / "out", root / "err");
    bool seen = false;
    alignas(inotify_event) char events[4096];
    while (!seen) {
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 120000) != 1) break;
        ssize_t n = ::read(watch, events, sizeof events);
        for (char* at = events; n > 0 && at < events + n;) {
            auto* e = reinterpret_cast<inotify_event*>(at);
            if (e->len > 0 && std::string(e->name).rfind(".copy-", 0) == 0) seen = true;
            at += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    if (seen) ::kill(pid, SIGINT);
    int status = waitfor(pid);
    ASSERT_TRUE(seen) << "no temporary was made; status " << status << ": " << readfile(root / "err");
    if (status == 0) GTEST_SKIP() << "every copy was whole before the break reached the program";
    EXPECT_EQ(status, 130);  // as on Linux
    int copies = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        EXPECT_NE(name.rfind(".copy-", 0), 0u) << "a temporary was left: " << name;
        if (e.path().extension() != ".PNX") continue;
        ++copies;
        EXPECT_TRUE(readfile(e.path()) == whole) << name << " is not whole";
    }
    EXPECT_LT(copies, 60);
}

}  // namespace
