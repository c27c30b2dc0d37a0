// parno on a real terminal beside other runs: a copy from the shell never replaces the
// copy an interactive run is writing, the interactive run never shows its completion for a
// copy another program put in its place, and a signal ignored when it starts stays
// ignored. The run is held at its first write of the copy while the other one acts. PARNO_PROGRAMS may name a folder holding another build of parno to run against.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/builtprogram.h"
#include "tests/support/documents.h"
#include "tests/support/heldcall.h"
#include "tests/support/hostfile.h"
#include "tests/support/transform.h"
#include "tests/vterm/answers.h"
#include "tests/vterm/vtermsession.h"

namespace {

namespace fs = std::filesystem;

std::string parno() { return builtprogram(PARNO); }

// A document of several records, so that the copy is written in more than one go.
const std::string& document() {
    static const std::string d = [] {
        documentshape shape;
        shape.bytes = 200000;
        shape.zerosafterend = 0;
        shape.oddities = false;  // no six-space list: the completion screen fits
        return wordstardocument(20240611, shape);
    }();
    return d;
}

// parno from the title screen to its first write of LONG.PNX, where the preloaded disk
// holds it until the test lets it go.
bool numbering(vtermsession& s, heldcall& h) {
    return answered(s, parnofromtitle("A:LONG.DOC")) && s.waitfor([&] { return h.held(); }, 60000);
}

struct ran {
    int status = -1;
    std::string err;
};

// parno from the shell in folder, its standard error kept.
ran batch(const std::string& folder, const std::vector<std::string>& args) {
    std::string errfile = folder + "/../copyowners.err." + std::to_string(::getpid());
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(120);
        std::FILE* e = std::freopen(errfile.c_str(), "w", stderr);
        std::FILE* o = std::freopen("/dev/null", "w", stdout);
        if (e == nullptr || o == nullptr) ::_exit(121);
        std::string p = parno();
        std::vector<std::string> copies = args;
        std::vector<char*> argv = {p.data()};
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(p.c_str(), argv.data());
        ::_exit(123);
    }
    int w = 0;
    ::waitpid(pid, &w, 0);
    ran r{WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w), readfile(errfile)};
    ::unlink(errfile.c_str());
    return r;
}

}  // namespace

// While an interactive run writes LONG.PNX, a copy from the shell of the same name is
// refused with its own line and leaves the run's copy to it.
TEST(CopyOwners, ShellCopyLeavesTheInteractiveRunsCopy) {
    heldcall h;
    vtermsession s(parno(), {}, 25, 80, h.environment(HOLDCALL));
    writefile(s.directory() + "/LONG.DOC", document());
    ASSERT_TRUE(numbering(s, h)) << s.screentext();
    ran r = batch(s.directory(), {"LONG.DOC"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "parno: LONG.DOC: cannot write its copy LONG.PNX: it is in use by another program\n");
    h.letgo();
    ASSERT_TRUE(s.waitfortext("numbering completed", 30000)) << s.screentext();
    s.type("x");
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_EQ(readfile(s.directory() + "/LONG.PNX"), freshcopy(numberingprogram(), document()));
    for (const auto& e : fs::directory_iterator(s.directory()))
        EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary is left";
}

// A file put in the copy's place while the interactive run writes it (by a program that
// does not wait for the run's hold): no completion screen, but the copy-in-use screen, and
// what was put there stays.
TEST(CopyOwners, NoCompletionForACopyReplacedUnderTheRun) {
    heldcall h;
    vtermsession s(parno(), {}, 25, 80, h.environment(HOLDCALL));
    writefile(s.directory() + "/LONG.DOC", document());
    ASSERT_TRUE(numbering(s, h)) << s.screentext();
    std::string other = s.directory() + "/other";
    writefile(other, "put in its place");
    ASSERT_EQ(::rename(other.c_str(), (s.directory() + "/LONG.PNX").c_str()), 0);
    h.letgo();
    ASSERT_TRUE(s.waitfor([&] {
        std::string t = s.screentext();
        return t.find("numbering completed") != std::string::npos ||
               t.find("THE COPY IS IN USE BY ANOTHER PROGRAM") != std::string::npos;
    }, 30000)) << s.screentext();
    EXPECT_EQ(s.screentext().find("numbering completed"), std::string::npos) << s.screentext();
    s.type("e");
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 1);
    EXPECT_EQ(readfile(s.directory() + "/LONG.PNX"), "put in its place");
}

// SIGHUP and SIGINT ignored by whoever started the program (nohup, a script's background
// job) stay ignored: the run goes on to its completion.
TEST(CopyOwners, SignalsIgnoredAtTheStartStayIgnored) {
    const std::string letter = "Dear all\r\n     The first.\r\n\x1a";
    vtermsession s("/bin/sh", {"-c", "trap '' HUP INT; exec " + parno()});
    writefile(s.directory() + "/LETTER.DOC", letter);
    ASSERT_TRUE(s.waitfortext("press any other key to continue")) << s.screentext();
    // Ignored signals are dropped as they are sent: the keys after them meet a running
    // program, and it ends with the completion's status.
    s.signal(SIGHUP);
    s.signal(SIGINT);
    s.type("x");
    std::vector<answer> steps = parnonaming("A:LETTER.DOC");
    steps.push_back({"numbering completed", "x"});
    ASSERT_TRUE(answered(s, steps));
    ASSERT_TRUE(s.waitforexit()) << s.screentext();
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_EQ(readfile(s.directory() + "/LETTER.PNX"), freshcopy(numberingprogram(), letter));
}
