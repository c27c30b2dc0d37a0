// Both programs from the shell against what a hostile or careless user does around them:
// links in a shared folder, the standard streams as the shell opened them, copies of one
// call that would share a name or replace a document, a copy held by another run, modes,
// signals and limits, names that would break report lines, and --no-clobber and --quiet.
// Each case: the sound result, the victim file unchanged, no temporary left, the exit
// status. PARNO_PROGRAMS may name a folder holding other builds of parno and stripno to
// run these cases against.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/builtprogram.h"
#include "tests/support/documents.h"
#include "tests/support/heldcall.h"
#include "tests/support/hostdisks.h"
#include "tests/support/hostfile.h"
#include "tests/support/shellrun.h"
#include "tests/support/otheruser.h"
#include "tests/support/transform.h"

namespace fs = std::filesystem;

namespace {

std::string program(bool parno) { return builtprogram(parno ? PARNO : STRIPNO); }

std::string sample(const std::string& name) {
    return readfile(std::string(PARNO_SOURCE_DIR) + "/samples/" + name);
}

const std::string letter = sample("LETTER.DOC");

// What a fresh copy of the document holds: its records, then zero bytes to the block's end.
std::string copyof(const std::string& document, bool parno = true) {
    transformresult r = transform(parno ? numberingprogram() : unnumberingprogram(), document);
    return r.copy + r.tail;
}

const uid_t nobody = 65534;

// One descriptor the child is started with: path opened with flags (O_APPEND to append).
struct opened {
    int fd;
    std::string path;
    int flags = O_WRONLY | O_CREAT;
};

struct launch {
    std::vector<std::string> args;
    bool parno = true;
    uid_t user = 0;                 // another user's run (the test being root) when not 0
    std::vector<opened> streams;    // instead of the standard ones the test gives
    std::vector<int> closed;        // descriptors the program starts without
    std::vector<int> ignored;       // signals ignored when it starts
    rlim_t filesize = RLIM_INFINITY;
    rlim_t openfiles = RLIM_INFINITY;  // ulimit -n, when not infinity
    const char* umask = nullptr;    // octal, as the shell's umask takes it
    const char* locale = "C.UTF-8";
    std::vector<std::string> environment;  // NAME=value entries added to the program's
    std::string folder;             // where it runs, when not the test's folder
    std::string account;            // a user of the system's, with its groups, when not empty
};

class Safety : public ::testing::Test {
protected:
    void SetUp() override {
        char work[] = "/tmp/safetytestXXXXXX";
        char side[] = "/tmp/safetysideXXXXXX";
        ASSERT_NE(::mkdtemp(work), nullptr);
        ASSERT_NE(::mkdtemp(side), nullptr);
        dir = work;
        aside = side;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        fs::remove_all(aside, ignored);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Starts the program in the folder: standard input /dev/null, standard output and error
    // to files beside it unless l says otherwise.
    pid_t start(const launch& l) const {
        std::string out = aside + "/out", err = aside + "/err";
        std::vector<std::string> args = l.args;
        std::string p = l.user != 0 || !l.account.empty() ? forotherusers(program(l.parno)) : program(l.parno);
        const passwd* account = l.account.empty() ? nullptr : ::getpwnam(l.account.c_str());
        uid_t accountuser = account != nullptr ? account->pw_uid : 0;
        gid_t accountgroup = account != nullptr ? account->pw_gid : 0;
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(l.folder.empty() ? dir.c_str() : l.folder.c_str()) != 0) ::_exit(120);
            int in = ::open("/dev/null", O_RDONLY);
            int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || o < 0 || e < 0) ::_exit(121);
            ::dup2(in, 0);
            ::dup2(o, 1);
            ::dup2(e, 2);
            for (const auto& s : l.streams) {
                int fd = ::open(s.path.c_str(), s.flags, 0644);
                if (fd < 0 || ::dup2(fd, s.fd) < 0) ::_exit(124);
                if (fd != s.fd) ::close(fd);
            }
            for (int fd : l.closed) ::close(fd);
            for (int sig : l.ignored) std::signal(sig, SIG_IGN);
            rlimit limit{l.filesize, l.filesize};
            if (l.filesize != RLIM_INFINITY) ::setrlimit(RLIMIT_FSIZE, &limit);
            rlimit files{l.openfiles, l.openfiles};
            if (l.openfiles != RLIM_INFINITY) ::setrlimit(RLIMIT_NOFILE, &files);
            if (l.umask != nullptr) ::umask(static_cast<mode_t>(std::strtol(l.umask, nullptr, 8)));
            ::setenv("LC_ALL", l.locale, 1);
            for (const std::string& entry : l.environment) ::putenv(const_cast<char*>(entry.c_str()));
            if (l.user != 0 && (::setgid(l.user) != 0 || ::setuid(l.user) != 0)) ::_exit(122);
            if (!l.account.empty() &&
                (accountuser == 0 || ::initgroups(l.account.c_str(), accountgroup) != 0 ||
                 ::setgid(accountgroup) != 0 || ::setuid(accountuser) != 0))
                ::_exit(125);
            std::vector<char*> argv;
            argv.push_back(p.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(p.c_str(), argv.data());
            ::_exit(123);
        }
        return pid;
    }

    ran finish(pid_t pid) const {
        int w = 0;
        ::waitpid(pid, &w, 0);
        ran r;
        r.status = WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w);
        r.out = readfile(aside + "/out");
        r.err = readfile(aside + "/err");
        return r;
    }

    ran run(const launch& l) const { return finish(start(l)); }
    ran run(std::vector<std::string> args, bool parno = true) const {
        launch l;
        l.args = std::move(args);
        l.parno = parno;
        return run(l);
    }

    // The names in the folder that begin with a period: a temporary left behind.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> left;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            std::string n = e.path().filename();
            if (n[0] == '.') left.push_back(e.path());
        }
        return left;
    }

    std::string dir;
    std::string aside;
};

mode_t modeof(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::vector<std::string> split(const std::string& t, char c) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = t.find(c, from)) != std::string::npos; from = at + 1)
        parts.push_back(t.substr(from, at - from));
    parts.push_back(t.substr(from));
    return parts;
}

}  // namespace

// A symbolic link in the copy's place, made by another user in a shared folder, is refused:
// what it points at keeps its bytes and mode, the link stays, and no temporary is left.
// So is a link that --output names, and one that points nowhere (nothing is made there).
TEST_F(Safety, NeverThroughALink) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make the link as nobody in a shared folder";
    ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
    fs::create_directory(path("rootonly"));
    ASSERT_EQ(::chmod(path("rootonly").c_str(), 0700), 0);
    const std::string victim = path("rootonly/settings.conf");
    writefile(victim, "secret=1\n");
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    writefile(path("report.doc"), letter);
    struct linkcase {
        std::string link;  // made by nobody
        std::string to;
        std::vector<std::string> args;
    } cases[] = {
        {"REPORT.PNX", victim, {"report.doc"}},
        {"OUT.TXT", victim, {"-o", "OUT.TXT", "report.doc"}},
        {"REPORT.PNX", path("rootonly/new.conf"), {"report.doc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link + " -> " + c.to);
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(1);
            ::_exit(::symlink(c.to.c_str(), path(c.link).c_str()) == 0 ? 0 : 1);
        }
        int w = 0;
        ::waitpid(pid, &w, 0);
        ASSERT_TRUE(WIFEXITED(w) && WEXITSTATUS(w) == 0) << "nobody could not make the link";
        ran r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "parno: report.doc: cannot write its copy " + c.link + ": it is a symbolic link\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(readfile(victim), "secret=1\n");
        EXPECT_EQ(modeof(victim), 0600u);
        EXPECT_FALSE(fs::exists(path("rootonly/new.conf")));
        EXPECT_TRUE(fs::is_symlink(path(c.link)));
        EXPECT_EQ(fs::read_symlink(path(c.link)), c.to);
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        fs::remove(path(c.link));
    }
}

// The copy to a standard stream goes to the descriptor as the shell opened it: appended
// where it appends, after what a file held, never replacing it; the report then goes to
// the other stream, so that the copy holds nothing but its bytes.
TEST_F(Safety, StandardStreamsAsTheShellOpenedThem) {
    writefile(path("A.DOC"), letter);
    const std::string copy = copyof(letter);
    const std::string line = "A.DOC\t";
    struct streamcase {
        std::string output;  // --output
        int fd;              // the descriptor the copy goes to
        bool append;
        bool reportonerr;    // else on standard output
    } cases[] = {
        {"/dev/stdout", 1, true, true},     // parno -o /dev/stdout A.DOC >> log
        {"-", 1, true, true},
        {"/dev/stdout", 1, false, true},    // > log, at its start, not cut
        {"/proc/self/fd/1", 1, true, true},
        {"/dev/fd/1", 1, false, true},
        {"/dev/stderr", 2, true, false},    // 2>> errlog
        {"/dev/fd/2", 2, true, false},
        {"/dev/fd/3", 3, true, false},      // 3>> other
        {"/proc/self/fd/3", 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output + " on " + std::to_string(c.fd) + (c.append ? " appending" : ""));
        std::string log = aside + "/log";
        // What the file held before: kept whole when appending; written over from its
        // start but never cut when not.
        std::string before = c.append ? "earlier lines\n" : std::string(3000, 'E');
        writefile(log, before);
        launch l;
        l.args = {"-o", c.output, "A.DOC"};
        l.streams = {{c.fd, log, O_WRONLY | (c.append ? O_APPEND : 0)}};
        ran r = run(l);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string expected = c.append ? before + copy : copy + before.substr(copy.size());
        EXPECT_EQ(readfile(log), expected);
        std::string report = c.reportonerr ? r.err : r.out;
        EXPECT_EQ(report, line + c.output + "\t3\t3\n");
        if (c.fd != 1) {
            EXPECT_EQ(c.reportonerr ? r.out : r.err, "");
        }
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
    }
    // A pipe: the reader gets the copy alone.
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    std::string got;
    std::thread reader([&] {
        char b[4096];
        for (ssize_t n; (n = ::read(p[0], b, sizeof b)) > 0;) got.append(b, static_cast<std::size_t>(n));
    });
    launch l;
    l.args = {"-o", "/dev/stdout", "A.DOC"};
    l.streams = {{1, "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(p[1]), O_WRONLY}};
    ran r = run(l);
    ::close(p[1]);
    reader.join();
    ::close(p[0]);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got, copy);
    EXPECT_EQ(r.err, "A.DOC\t/dev/stdout\t3\t3\n");
    // A copy named as the file standard output is (parno -o log A.DOC > log) would replace
    // the file the report goes to: a usage error before any work, the file as it was.
    launch same;
    same.args = {"-o", aside + "/same", "A.DOC"};
    writefile(aside + "/same", "log\n");
    same.streams = {{1, aside + "/same", O_WRONLY | O_APPEND}};
    r = run(same);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(readfile(aside + "/same"), "log\n");
    EXPECT_EQ(r.err, "parno: standard output is the file " + aside + "/same, which the copy of A.DOC would replace\n");
    // A descriptor the shell did not open is none of the program's own.
    ran closed = run({"-o", "/dev/fd/97", "A.DOC"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "parno: A.DOC: cannot write its copy /dev/fd/97: Bad file descriptor\n");
}

// Two documents of one call whose copies would have one name: the first is copied, the
// second refused with a line naming the first. A copy that would replace a document of the
// call is refused. The documents stay as they were; exit status 1.
TEST_F(Safety, OneOwnerForEachNameInACall) {
    std::string other = sample("MINUTES.DOC");
    writefile(path("A.DOC"), letter);
    writefile(path("a.doc"), other);
    writefile(path("X.DOC"), letter);
    writefile(path("X.WS"), other);
    writefile(path("x.y.z"), other);
    writefile(path("a.txt"), other);
    writefile(path("k.txt"), other);
    writefile(path("L.DOC"), letter);
    ASSERT_EQ(::link(path("L.DOC").c_str(), path("K.DOC").c_str()), 0);
    ASSERT_EQ(::symlink(".", path("same").c_str()), 0);
    struct collision {
        std::vector<std::string> args;
        std::string copied;   // the copy made, of the first document
        std::string errors;
    } cases[] = {
        {{"A.DOC", "a.doc"}, "A.PNX",
         "parno: a.doc: its copy A.PNX is the copy of A.DOC in this call\n"},
        {{"X.DOC", "X.WS", "x.y.z"}, "X.PNX",
         "parno: X.WS: its copy X.PNX is the copy of X.DOC in this call\n"
         "parno: x.y.z: its copy X.PNX is the copy of X.DOC in this call\n"},
        {{"-e", "DOC", "a.txt", "A.DOC"}, "",
         "parno: a.txt: its copy A.DOC would replace the document A.DOC of this call\n"
         "parno: A.DOC: the copy A.DOC would be the document itself\n"},
        {{"-e", "DOC", "A.DOC", "a.txt"}, "",
         "parno: A.DOC: the copy A.DOC would be the document itself\n"
         "parno: a.txt: its copy A.DOC would replace the document A.DOC of this call\n"},
        // The document under another name: a hard link.
        {{"-e", "DOC", "k.txt", "L.DOC"}, "",
         "parno: k.txt: its copy K.DOC would replace the document L.DOC of this call\n"
         "parno: L.DOC: the copy L.DOC would be the document itself\n"},
        // The same folder through a link to it.
        {{"A.DOC", "same/a.doc"}, "A.PNX",
         "parno: same/a.doc: its copy same/A.PNX is the copy of A.DOC in this call\n"},
        // The same folder by another path.
        {{"A.DOC", "../" + fs::path(dir).filename().string() + "/./a.doc"}, "A.PNX",
         "parno: ../" + fs::path(dir).filename().string() +
             "/./a.doc: its copy ../" + fs::path(dir).filename().string() +
             "/./A.PNX is the copy of A.DOC in this call\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errors);
        ran r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.errors);
        if (!c.copied.empty()) {
            EXPECT_EQ(r.out, c.args[0] + "\t" + c.copied + "\t3\t3\n");
            EXPECT_EQ(readfile(path(c.copied)), copyof(letter));
            fs::remove(path(c.copied));
        }
        EXPECT_EQ(readfile(path("A.DOC")), letter);
        EXPECT_EQ(readfile(path("a.doc")), other);
        EXPECT_EQ(readfile(path("a.txt")), other);
        EXPECT_EQ(readfile(path("L.DOC")), letter);
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
}

// A copy another run holds (the interactive run holds its copy so while writing it) is
// refused with a line of its own and left as it is; when it is let go, the copy is made.
TEST_F(Safety, ACopyInUseIsLeftToItsRun) {
    writefile(path("big.ws"), letter);
    writefile(path("BIG.PNX"), "being written");
    int held = ::open(path("BIG.PNX").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    for (bool parno : {true, false}) {
        ran r = run({"big.ws"}, parno);
        std::string name = parno ? "parno" : "stripno";
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, name + ": big.ws: cannot write its copy BIG.PNX: it is in use by another program\n");
        EXPECT_EQ(readfile(path("BIG.PNX")), "being written");
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
    ::close(held);
    ran r = run({"big.ws"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readfile(path("BIG.PNX")), copyof(letter));
}

// A new copy grants no more than the document: its read and write bits less the umask. A
// copy that replaces an earlier one keeps that one's mode, owner and group where the user
// may set them, and holds exactly what a fresh copy holds.
TEST_F(Safety, ModesGrantNoMoreThanTheDocument) {
    writefile(path("D.DOC"), letter);
    struct modecase {
        mode_t document;
        const char* umask;
        bool earlier;     // an earlier copy is there
        mode_t earliermode;
        uid_t earlierowner;
        gid_t earliergroup;
        uid_t runas;
        mode_t copy;
        uid_t owner;
        gid_t group;
    } cases[] = {
        {0600, "022", false, 0, 0, 0, 0, 0600, 0, 0},
        {0640, "022", false, 0, 0, 0, 0, 0640, 0, 0},
        {0666, "077", false, 0, 0, 0, 0, 0600, 0, 0},
        {0755, "002", false, 0, 0, 0, 0, 0644, 0, 0},
        {0644, "022", true, 0600, 0, 0, 0, 0600, 0, 0},
        {0600, "022", true, 0664, 0, 0, 0, 0664, 0, 0},
        // Root keeps another user's copy theirs.
        {0644, "022", true, 0600, nobody, nobody, 0, 0600, nobody, nobody},
        // nobody cannot keep root's group: the group gets no more than the others had.
        {0644, "022", true, 0664, nobody, 0, nobody, 0644, nobody, nobody},
        {0644, "022", true, 0660, nobody, 0, nobody, 0600, nobody, nobody},
    };
    bool root = ::geteuid() == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.document) + " umask " + c.umask + " earlier " +
                     std::to_string(c.earliermode) + " as " + std::to_string(c.runas));
        if (!root && (c.earlierowner != 0 || c.runas != 0)) continue;
        ASSERT_EQ(::chmod(path("D.DOC").c_str(), c.document), 0);
        fs::remove(path("D.PNX"));
        if (c.earlier) {
            writefile(path("D.PNX"), std::string(5000, 'Q'));
            ASSERT_EQ(::chmod(path("D.PNX").c_str(), c.earliermode), 0);
            if (root) {
                ASSERT_EQ(::chown(path("D.PNX").c_str(), c.earlierowner, c.earliergroup), 0);
            }
        }
        if (c.runas != 0) {
            ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
            ASSERT_EQ(::chmod(path("D.DOC").c_str(), 0644), 0);
        }
        launch l;
        l.args = {"D.DOC"};
        l.umask = c.umask;
        l.user = c.runas;
        ran r = run(l);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readfile(path("D.PNX")), copyof(letter));
        struct stat st {};
        ASSERT_EQ(::stat(path("D.PNX").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.copy);
        if (root) {
            EXPECT_EQ(st.st_uid, c.owner);
            EXPECT_EQ(st.st_gid, c.group);
        }
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
    }
}

namespace {

// Many documents, each long enough that a copy is in hand for a while: hard links of one.
std::vector<std::string> manydocuments(const std::string& dir, int count, std::string& document) {
    documentshape shape;
    shape.bytes = 1500000;
    document = wordstardocument(41, shape);
    writefile(dir + "/D0.DOC", document);
    std::vector<std::string> names = {"D0.DOC"};
    for (int i = 1; i < count; ++i) {
        std::string name = "D" + std::to_string(i) + ".DOC";
        if (::link((dir + "/D0.DOC").c_str(), (dir + "/" + name).c_str()) != 0) return {};
        names.push_back(name);
    }
    return names;
}

}  // namespace

// Every signal that ends the program removes the copy in hand first and then ends it by
// that signal; a signal ignored when the program started stays ignored, and the run goes
// on to its end. The copies that are there are whole, new ones or ones that replaced
// earlier copies (which are let go of by threads of their own).
TEST_F(Safety, SignalsRemoveTheTemporaryOrStayIgnored) {
    std::string document;
    std::vector<std::string> names = manydocuments(dir, 40, document);
    ASSERT_EQ(names.size(), 40u);
    const std::string numbered = copyof(document);
    struct signalcase {
        int sig;
        bool ignoredatstart;
        bool overearlier = false;
    } cases[] = {
        {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGQUIT, false}, {SIGPIPE, false},
        {SIGUSR1, false}, {SIGUSR2, false}, {SIGALRM, false}, {SIGHUP, true}, {SIGINT, true},
        {SIGTERM, false, true}, {SIGUSR1, false, true}, {SIGINT, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.ignoredatstart ? ", ignored at the start" : "") +
                     (c.overearlier ? ", over earlier copies" : ""));
        launch l;
        l.args = names;
        if (c.overearlier) {
            ASSERT_EQ(run(l).status, 0);
        }
        if (c.ignoredatstart) l.ignored = {c.sig};
        // The signal comes while the program is held at its first write of a copy, which
        // goes to a temporary; an ignored one lets the run go on to its end.
        heldcall hold;
        l.environment = hold.environment(HOLDCALL);
        pid_t pid = start(l);
        ASSERT_TRUE(hold.waitheld()) << "the program never wrote a copy";
        EXPECT_FALSE(temporaries().empty()) << "no temporary copy while the copy is written";
        ::kill(pid, c.sig);
        hold.letgo();
        ran r = finish(pid);
        EXPECT_EQ(r.status, c.ignoredatstart ? 0 : 128 + c.sig) << r.err;
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        int copies = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename();
            if (n.size() > 4 && n.substr(n.size() - 4) == ".PNX") {
                ++copies;
                EXPECT_EQ(readfile(e.path()), numbered) << n;
                fs::remove(e.path());
            }
        }
        if (c.ignoredatstart || c.overearlier) {
            EXPECT_EQ(copies, 40);
        } else {
            EXPECT_LT(copies, 40);
        }
    }
}

// Earlier copies replaced in a call of many documents are let go of a little later; however
// few files the program may open, waiting for that never leaves it short of descriptors.
TEST_F(Safety, ReplacedCopiesNeverRunTheCallShortOfFiles) {
    std::vector<std::string> names;
    std::string report;
    for (int i = 0; i < 600; ++i) {
        std::string name = "L" + std::to_string(i) + ".DOC";
        writefile(path(name), letter);
        names.push_back(name);
        report += name + "\tL" + std::to_string(i) + ".PNX\t3\t3\n";
    }
    for (rlim_t files : {rlim_t{16}, rlim_t{260}, RLIM_INFINITY}) {
        SCOPED_TRACE("open files at most " + std::to_string(files));
        launch l;
        l.args = names;
        l.openfiles = files;
        ran first = run(l);
        ran again = run(l);
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, report);
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(readfile(path("L599.PNX")), copyof(letter));
    }
}

// Under a file-size limit the copy that grows past it fails with "File too large" and the
// run goes on with the next document.
TEST_F(Safety, AFileSizeLimitFailsThatDocument) {
    documentshape shape;
    shape.bytes = 100000;
    writefile(path("BIG.DOC"), wordstardocument(7, shape));
    writefile(path("SMALL.DOC"), letter);
    launch l;
    l.args = {"BIG.DOC", "SMALL.DOC"};
    l.filesize = 50 * 512;  // ulimit -f 50
    ran r = run(l);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "parno: BIG.DOC: cannot write its copy BIG.PNX: File too large\n");
    EXPECT_EQ(r.out, "SMALL.DOC\tSMALL.PNX\t3\t3\n");
    EXPECT_FALSE(fs::exists(path("BIG.PNX")));
    EXPECT_EQ(readfile(path("SMALL.PNX")), copyof(letter));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// A name that holds a control character, a tab, a line end or bytes that are no character
// of the locale is quoted as a shell reads it back: each line stays one line, a report line
// has four fields, no escape reaches the terminal. Plain names are as they are.
TEST_F(Safety, OneLineIsOneLine) {
    struct namecase {
        std::string name;
        const char* locale;
        std::string shown;
        std::string copyshown;
    } cases[] = {
        {"new\nline.doc", "C.UTF-8", "'new'$'\\n''line.doc'", "'NEW'$'\\n''LINE.PNX'"},
        {"tab\there.doc", "C.UTF-8", "'tab'$'\\t''here.doc'", "'TAB'$'\\t''HERE.PNX'"},
        {"esc\x1b[2J.doc", "C.UTF-8", "'esc'$'\\033''[2J.doc'", "'ESC'$'\\033''[2J.PNX'"},
        {"it's\n.doc", "C.UTF-8", "'it'\\''s'$'\\n''.doc'", "'IT'\\''S'$'\\n''.PNX'"},
        {"caf\xc3\xa9.doc", "C.UTF-8", "caf\xc3\xa9.doc", "CAF\xc3\xa9.PNX"},
        {"caf\xc3\xa9.doc", "C", "'caf'$'\\303\\251''.doc'", "'CAF'$'\\303\\251''.PNX'"},
        {"bad\xff.doc", "C.UTF-8", "'bad'$'\\377''.doc'", "'BAD'$'\\377''.PNX'"},
        {"plain name.doc", "C.UTF-8", "plain name.doc", "PLAIN NAME.PNX"},
        // Format characters, which the locale counts as printable but which reorder or
        // hide what a line shows: right-to-left override, an isolate, a zero-width space,
        // the byte order mark, a tag character.
        {"a\u202eb.doc", "C.UTF-8", "'a'$'\\342\\200\\256''b.doc'", "'A'$'\\342\\200\\256''B.PNX'"},
        {"\u2066x.doc", "C.UTF-8", "$'\\342\\201\\246''x.doc'", "$'\\342\\201\\246''X.PNX'"},
        {"z\u200b.doc", "C.UTF-8", "'z'$'\\342\\200\\213''.doc'", "'Z'$'\\342\\200\\213''.PNX'"},
        {"\ufeffbom.doc", "C.UTF-8", "$'\\357\\273\\277''bom.doc'", "$'\\357\\273\\277''BOM.PNX'"},
        {"t\U000E0041.doc", "C.UTF-8", "'t'$'\\363\\240\\201\\201''.doc'", "'T'$'\\363\\240\\201\\201''.PNX'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown + " in " + c.locale);
        writefile(path(c.name), letter);
        launch l;
        l.args = {c.name};
        l.locale = c.locale;
        ran r = run(l);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.shown + "\t" + c.copyshown + "\t3\t3\n");
        EXPECT_EQ(split(r.out, '\t').size(), 4u);
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
        fs::remove(path(c.name));
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    }
    // A name that would forge a second error line stays on its own line.
    ran r = run({"gone\nparno: other.doc: fake error"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "parno: 'gone'$'\\n''parno: other.doc: fake error': No such file or directory\n");
}

// Standard output that cannot take the report: the cause on standard error, exit status 1.
TEST_F(Safety, ReportThatCannotBeWrittenIsTold) {
    writefile(path("A.DOC"), letter);
    launch full;
    full.args = {"A.DOC"};
    full.streams = {{1, "/dev/full", O_WRONLY}};
    ran r = run(full);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "parno: standard output: No space left on device\n");
    launch closed;
    closed.args = {"A.DOC"};
    closed.closed = {1};
    r = run(closed);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "parno: standard output: Bad file descriptor\n");
    // The copies were made all the same, and no file of the program's took the closed
    // stream's place.
    EXPECT_EQ(readfile(path("A.PNX")), copyof(letter));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// The temporary's name adds nothing to the copy's: a copy name as long as the folder can
// hold is made.
TEST_F(Safety, LongestCopyNameWorks) {
    std::string stem(251, 'l');
    writefile(path(stem + ".doc"), letter);
    ran r = run({stem + ".doc"});
    std::string copy = std::string(251, 'L') + ".PNX";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, stem + ".doc\t" + copy + "\t3\t3\n");
    EXPECT_EQ(readfile(path(copy)), copyof(letter));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// --no-clobber keeps an existing copy and reports its document as skipped (exit status 0
// when nothing failed); --quiet writes no report lines, failures are still told.
TEST_F(Safety, NoClobberAndQuiet) {
    writefile(path("A.DOC"), letter);
    writefile(path("B.DOC"), letter);
    writefile(path("A.PNX"), "an earlier copy");
    struct optioncase {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
        std::string acopy;  // A.PNX afterwards
    } cases[] = {
        {{"-n", "A.DOC", "B.DOC"}, 0, "A.DOC\tA.PNX\tskipped\t-\nB.DOC\tB.PNX\t3\t3\n", "", "an earlier copy"},
        {{"--no-clobber", "-o", "A.PNX", "B.DOC"}, 0, "B.DOC\tA.PNX\tskipped\t-\n", "", "an earlier copy"},
        {{"-q", "-n", "A.DOC", "B.DOC"}, 0, "", "", "an earlier copy"},
        {{"--quiet", "A.DOC", "MISSING.DOC"}, 1, "", "parno: MISSING.DOC: No such file or directory\n", copyof(letter)},
        {{"-nq", "-o", "-", "A.DOC"}, 0, copyof(letter), "", "an earlier copy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        writefile(path("A.PNX"), "an earlier copy");
        fs::remove(path("B.PNX"));
        ran r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readfile(path("A.PNX")), c.acopy);
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
}

namespace {

// Every name under folder, those in folders as "folder/name", sorted.
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// On a disk that folds case (exFAT through FUSE, where each spelling of a name even has an
// inode number of its own), a copy whose name is a document's in other case is that
// document: refused, every document as it was, nothing left but what was there. Checked
// for every name of the call before any copy takes its place. A case-sensitive folder
// holds two such names as two files: there the copy replaces its earlier one as ever.
TEST_F(Safety, CaseFoldingDiskKeepsEveryDocument) {
    // The same names in a folder that keeps case: two files, and the copy is made.
    writefile(path("a.pnx"), letter);
    writefile(path("A.PNX"), "an earlier copy");
    ran kept = run({"a.pnx"});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, "a.pnx\tA.PNX\t3\t3\n");
    EXPECT_EQ(readfile(path("a.pnx")), letter);
    EXPECT_EQ(readfile(path("A.PNX")), copyof(letter));
    std::string skipped;
    for (auto kind : {hostdisks::foldingdisk::exfat, hostdisks::foldingdisk::fat}) {
        SCOPED_TRACE(kind == hostdisks::foldingdisk::exfat ? "exFAT" : "FAT");
        hostdisks::foldingdisk disk(kind);
        if (!disk.why.empty()) {
            skipped += (skipped.empty() ? "" : "; ") + disk.why;
            continue;
        }
        const std::string m = disk.mountpoint;
        struct foldcase {
            bool parno;
            std::vector<std::string> documents;  // the letter, each, before the run
            std::vector<std::string> args;
            std::string report;                  // standard output appended to this file, when given
            int status;
            std::string out, err;
            std::vector<std::string> after;      // what the disk holds afterwards
        } cases[] = {
            {true, {"notes.pnx"}, {"notes.pnx"}, "", 1, "",
             "parno: notes.pnx: the copy NOTES.PNX would be the document itself\n", {"notes.pnx"}},
            {false, {"letter.doc"}, {"-e", "doc", "letter.doc"}, "", 1, "",
             "stripno: letter.doc: the copy LETTER.DOC would be the document itself\n", {"letter.doc"}},
            {true, {"story.doc"}, {"-o", "Story.Doc", "story.doc"}, "", 1, "",
             "parno: story.doc: the copy Story.Doc would be the document itself\n", {"story.doc"}},
            // The first document's copy would replace the second before it is read.
            {true, {"a.doc", "a.pnx"}, {"a.doc", "a.pnx"}, "", 1, "",
             "parno: a.doc: its copy A.PNX would replace the document a.pnx of this call\n"
             "parno: a.pnx: the copy A.PNX would be the document itself\n",
             {"a.doc", "a.pnx"}},
            // One folder under two spellings: the second copy is the first.
            {true, {"sub/b.doc"}, {"sub/b.doc", "SUB/b.doc"}, "", 1, "sub/b.doc\tsub/B.PNX\t3\t3\n",
             "parno: SUB/b.doc: its copy SUB/B.PNX is the copy of sub/b.doc in this call\n",
             {"sub", "sub/B.PNX", "sub/b.doc"}},
            // The report appended to story.pnx, which is the copy STORY.PNX.
            {true, {"story.doc", "story.pnx"}, {"story.doc"}, "story.pnx", 2, "",
             "parno: standard output is the file STORY.PNX, which the copy of story.doc would replace\n",
             {"story.doc", "story.pnx"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.err);
            for (const auto& e : fs::directory_iterator(m)) fs::remove_all(e.path());
            for (const auto& d : c.documents) {
                if (d.find('/') != std::string::npos) fs::create_directories(m + "/" + fs::path(d).parent_path().string());
                writefile(m + "/" + d, letter);
            }
            launch l;
            l.args = c.args;
            l.parno = c.parno;
            l.folder = m;
            if (!c.report.empty()) l.streams = {{1, m + "/" + c.report, O_WRONLY | O_APPEND}};
            ran r = run(l);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.err, c.err);
            if (c.report.empty()) {
                EXPECT_EQ(r.out, c.out);
            }
            EXPECT_EQ(listing(m), c.after);
            for (const auto& d : c.documents) EXPECT_EQ(readfile(m + "/" + d), letter) << d;
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The lower file of an overlay and the same file seen through it: one file, whichever is
// named as the copy of the other.
TEST_F(Safety, OverlayShowsTheLowerFileAsItself) {
    hostdisks::overlay o;
    if (!o.why.empty()) GTEST_SKIP() << o.why;
    writefile(o.lower + "/letter.doc", letter);
    if (!o.mount()) GTEST_SKIP() << o.why;
    const std::string lower = o.lower + "/letter.doc", merged = o.merged + "/letter.doc";
    for (auto [copy, document] : {std::pair{lower, merged}, {merged, lower}}) {
        ran r = run({"-o", copy, document});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "parno: " + document + ": the copy " + copy + " would be the document itself\n");
        EXPECT_EQ(readfile(lower), letter);
        EXPECT_EQ(readfile(merged), letter);
    }
}

// Whatever is at the copy's name and is no regular file is refused unopened: a FIFO that
// another user made in a shared folder gets nothing of a private document (and no call
// waits on one), nor does a socket or a device; --no-clobber skips any entry of the name.
// A socket as the document is no regular file either.
TEST_F(Safety, SpecialFilesAtTheCopysNameAreNeverOpened) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make the FIFO as nobody in a shared folder";
    ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
    writefile(path("private.doc"), letter);
    ASSERT_EQ(::chmod(path("private.doc").c_str(), 0600), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::umask(0);
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(1);
        ::_exit(::mkfifo(path("PRIVATE.PNX").c_str(), 0666) == 0 ? 0 : 1);
    }
    int w = 0;
    ::waitpid(pid, &w, 0);
    ASSERT_TRUE(WIFEXITED(w) && WEXITSTATUS(w) == 0) << "nobody could not make the FIFO";
    // A reader waits on the FIFO all along, as the other user's would: a writer would not
    // block, and what it wrote would be seen.
    int reader = ::open(path("PRIVATE.PNX").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fs::create_directory(path("FOLDER.PNX"));
    writefile(path("folder.doc"), letter);
    writefile(path("sock.doc"), letter);
    auto socketat = [](const std::string& p) {
        int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
        return ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? s : -1;
    };
    int s1 = socketat(path("SOCK.PNX")), s2 = socketat(path("listen.doc"));
    ASSERT_GE(s1, 0);
    ASSERT_GE(s2, 0);
    struct specialcase {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"private.doc"}, 1, "", "parno: private.doc: cannot write its copy PRIVATE.PNX: it is not a regular file\n"},
        {{"-o", "PRIVATE.PNX", "private.doc"}, 1, "",
         "parno: private.doc: cannot write its copy PRIVATE.PNX: it is not a regular file\n"},
        {{"sock.doc"}, 1, "", "parno: sock.doc: cannot write its copy SOCK.PNX: it is not a regular file\n"},
        {{"-o", "/dev/null", "sock.doc"}, 1, "",
         "parno: sock.doc: cannot write its copy /dev/null: it is not a regular file\n"},
        {{"-n", "private.doc", "sock.doc", "folder.doc"}, 0,
         "private.doc\tPRIVATE.PNX\tskipped\t-\nsock.doc\tSOCK.PNX\tskipped\t-\nfolder.doc\tFOLDER.PNX\tskipped\t-\n", ""},
        {{"listen.doc"}, 1, "", "parno: listen.doc: is not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err + c.out);
        ran r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        char b[4096];
        EXPECT_LE(::read(reader, b, sizeof b), 0) << "the FIFO was written";
        EXPECT_TRUE(fs::is_fifo(path("PRIVATE.PNX")));
        EXPECT_TRUE(fs::is_socket(path("SOCK.PNX")));
        EXPECT_TRUE(fs::is_directory(path("FOLDER.PNX")));
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
    ::close(reader);
    ::close(s1);
    ::close(s2);
}

// A new copy is in the document's group where the user may give it that group; where the
// user may not, the group gets no more than the document's others. Users and groups of the
// system's own: pnalice is in the document's group, pnbob is not.
TEST_F(Safety, NewCopyShowsItsGroupNoMoreThanTheDocument) {
    hostdisks::systemusers accounts;
    if (!accounts.why.empty()) GTEST_SKIP() << accounts.why;
    const group* users = ::getgrnam("users");
    if (users == nullptr) GTEST_SKIP() << "no group users here";
    const gid_t usersgid = users->gr_gid;
    if (!accounts.group("pnsecret") || !accounts.user("pnalice", "users", "pnsecret") ||
        !accounts.user("pnbob", "users"))
        GTEST_SKIP() << accounts.why;
    const gid_t secret = ::getgrnam("pnsecret")->gr_gid;
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    struct groupcase {
        std::string account;
        mode_t document;
        mode_t copy;
        gid_t group;
    } cases[] = {
        {"pnalice", 0640, 0640, secret},
        {"pnalice", 0660, 0640, secret},      // less the umask
        {"pnbob", 0640, 0600, usersgid},      // bob owns it but is no member of its group
        {"pnbob", 0644, 0644, usersgid},
        {"pnbob", 0664, 0644, usersgid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + " " + std::to_string(c.document));
        fs::remove(path("SECRET.PNX"));
        writefile(path("secret.doc"), letter);
        ASSERT_EQ(::chown(path("secret.doc").c_str(), ::getpwnam(c.account.c_str())->pw_uid, secret), 0);
        ASSERT_EQ(::chmod(path("secret.doc").c_str(), c.document), 0);
        launch l;
        l.args = {"secret.doc"};
        l.account = c.account;
        l.umask = "022";
        ran r = run(l);
        EXPECT_EQ(r.status, 0) << r.err;
        struct stat st {};
        ASSERT_EQ(::stat(path("SECRET.PNX").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.copy);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(readfile(path("SECRET.PNX")), copyof(letter));
    }
}

// Standard output or standard error that is a document of the call, or a file a copy
// would replace, is a usage error before any work: nothing written anywhere, the message
// on the other stream naming both.
TEST_F(Safety, ReportStreamIsNoFileOfTheCall) {
    writefile(path("letter.doc"), letter);
    writefile(path("a.doc"), letter);
    writefile(path("STORY.DOC"), letter);
    writefile(path("STORY.PNX"), "log\n");
    ASSERT_EQ(::link(path("letter.doc").c_str(), path("linked").c_str()), 0);
    struct streamcase {
        std::vector<std::string> args;
        std::vector<opened> streams;
        std::string out, err;
    } cases[] = {
        // parno letter.doc 1<>letter.doc
        {{"letter.doc"}, {{1, path("letter.doc"), O_RDWR}}, "",
         "parno: standard output is the document letter.doc of this call\n"},
        {{"-o", "-", "letter.doc"}, {{1, path("letter.doc"), O_RDWR}}, "",
         "parno: standard output is the document letter.doc of this call\n"},
        // parno letter.doc a.doc >> a.doc
        {{"letter.doc", "a.doc"}, {{1, path("a.doc"), O_WRONLY | O_APPEND}}, "",
         "parno: standard output is the document a.doc of this call\n"},
        {{"letter.doc"}, {{1, path("linked"), O_WRONLY | O_APPEND}}, "",
         "parno: standard output is the document letter.doc of this call\n"},
        // parno letter.doc STORY.DOC >> STORY.PNX
        {{"letter.doc", "STORY.DOC"}, {{1, path("STORY.PNX"), O_WRONLY | O_APPEND}}, "",
         "parno: standard output is the file STORY.PNX, which the copy of STORY.DOC would replace\n"},
        // parno letter.doc 2>> letter.doc: told on standard output
        {{"letter.doc"}, {{2, path("letter.doc"), O_WRONLY | O_APPEND}},
         "parno: standard error is the document letter.doc of this call\n", ""},
        {{"-o", "-", "-"}, {{0, path("letter.doc"), O_RDONLY}, {1, path("letter.doc"), O_RDWR}}, "",
         "parno: standard output is standard input, a document of this call\n"},
        // Both streams files of the call, found at different documents: nowhere to tell it.
        {{"letter.doc", "a.doc"}, {{1, path("a.doc"), O_WRONLY | O_APPEND}, {2, path("linked"), O_WRONLY | O_APPEND}},
         "", ""},
        // parno letter.doc STORY.DOC 2>> STORY.PNX, standard output a file too
        {{"letter.doc", "STORY.DOC"}, {{2, path("STORY.PNX"), O_WRONLY | O_APPEND}},
         "parno: standard error is the file STORY.PNX, which the copy of STORY.DOC would replace\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err + c.out);
        launch l;
        l.args = c.args;
        l.streams = c.streams;
        ran r = run(l);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(readfile(path("letter.doc")), letter);
        EXPECT_EQ(readfile(path("a.doc")), letter);
        EXPECT_EQ(readfile(path("STORY.PNX")), "log\n");
        EXPECT_FALSE(fs::exists(path("LETTER.PNX")));
        EXPECT_FALSE(fs::exists(path("A.PNX")));
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
    // A log of its own takes the report.
    launch l;
    l.args = {"letter.doc", "STORY.DOC"};
    writefile(aside + "/log", "log\n");
    l.streams = {{1, aside + "/log", O_WRONLY | O_APPEND}};
    ran r = run(l);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readfile(aside + "/log"), "log\nletter.doc\tLETTER.PNX\t3\t3\nSTORY.DOC\tSTORY.PNX\t3\t3\n");
}

// Messages that say what happened: an option given a value it does not take is named as
// written in full, bytes that are no printable character are quoted, and the length
// messages tell the document's own length from what the copy adds, at the exact limits.
TEST_F(Safety, MessagesSayWhatHappened) {
    writefile(path("A.DOC"), letter);
    struct usagecase {
        bool parno;
        std::vector<std::string> args;
        std::string line;
    } usages[] = {
        {true, {"--version=1", "A.DOC"}, "option '--version' doesn't allow an argument"},
        {true, {"--help=x"}, "option '--help' doesn't allow an argument"},
        {true, {"--quiet=1", "A.DOC"}, "option '--quiet' doesn't allow an argument"},
        {false, {"--no-clobber=", "A.DOC"}, "option '--no-clobber' doesn't allow an argument"},
        {false, {"--vers=2"}, "option '--version' doesn't allow an argument"},
        {true, {"-\x01", "A.DOC"}, "invalid option -- $'\\001'"},
        {true, {"--fo\x1b[2J", "A.DOC"}, "unrecognized option '--fo'$'\\033''[2J'"},
    };
    for (const auto& c : usages) {
        SCOPED_TRACE(c.line);
        expectrefused(run(c.args, c.parno), c.parno ? "parno" : "stripno", c.line);
    }
    // The longest document is 8388479 bytes, or 8388480 with its end mark; a copy that the
    // numbers make longer than 32897 records is the copy's fault.
    const std::string longest = "it is longer than the 8388479 bytes a document may hold (8388480 with its end mark)";
    std::string numbered;
    for (int i = 0; numbered.size() < 8300000; ++i) numbered += "\r\n     Paragraph " + std::to_string(i) + std::string(60, 'x');
    numbered.resize(8300000);
    struct lengthcase {
        std::string document;
        bool parno;
        int status;
        std::string err;
    } lengths[] = {
        {std::string(8388479, 'a'), true, 0, ""},
        {std::string(8388479, 'a') + '\x1a', true, 0, ""},
        {std::string(8388480, 'a'), true, 1, "parno: L.DOC: " + longest + "\n"},
        {std::string(8388480, 'a'), false, 1, "stripno: L.DOC: " + longest + "\n"},
        {std::string(8388479, 'a') + "\x1a\x1a", true, 0, ""},
        {numbered, true, 1, "parno: L.DOC: its copy would be longer than the 32897 records a copy may hold\n"},
    };
    for (const auto& c : lengths) {
        SCOPED_TRACE(std::to_string(c.document.size()) + " bytes: " + c.err);
        writefile(path("L.DOC"), c.document);
        ran r = run({"L.DOC"}, c.parno);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(fs::exists(path("L.PNX")), c.status == 0);
        fs::remove(path("L.PNX"));
    }
}

// The paragraphs a report line counts are those the completion screen counts: every one
// up to 32767, and 32767 past it, for both programs.
TEST_F(Safety, ParagraphCountUpToAndPast32767) {
    for (int count : {1, 32766, 32767, 32768, 40000}) {
        std::string document;
        for (int i = 0; i < count; ++i) document += "\n     p";
        writefile(path("C.DOC"), document);
        for (bool parno : {true, false}) {
            SCOPED_TRACE(std::to_string(count) + (parno ? " parno" : " stripno"));
            ran r = run({"-o", "out", "C.DOC"}, parno);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, "C.DOC\tout\t" + std::to_string(std::min(count, 32767)) + "\t-\n");
        }
    }
}
