// Both programs run from the shell on real files: the copies byte for byte those of the
// interactive run, the report lines, every failure as one line on standard error with the
// run going on, the exit statuses, and no copy left behind by a failed or stopped document.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/documents.h"
#include "tests/support/transform.h"
#include "tests/support/heldcall.h"
#include "tests/support/hostfile.h"
#include "tests/support/shellrun.h"
#include "tests/support/otheruser.h"

namespace fs = std::filesystem;

namespace {

std::string sample(const std::string& name) {
    return readfile(std::string(PARNO_SOURCE_DIR) + "/samples/" + name);
}

// What the interactive run writes for the document: its records, then the rest of the last
// 128-byte block as zero bytes.
std::string interactivecopy(bool parno, const std::string& document, int16 start = 1) {
    transformresult r = transform(parno ? numberingprogram() : unnumberingprogram(), document, start);
    return r.copy + r.tail;
}

// A folder of its own for each test, removed afterwards.
class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/batchtestXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::all, ignored);
        fs::remove_all(dir, ignored);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Runs the program in the folder with args; standard input from the file input (none:
    // /dev/null). As another user when asuser is not 0 (the caller being root).
    // Standard output to the file output when given, else kept for the result.
    ran run(bool parno, const std::vector<std::string>& args, const std::string& input = "",
            uid_t asuser = 0, const std::string& output = "") const {
        std::string outfile = output.empty() ? path(".out") : output, errfile = path(".err");
        std::string program = parno ? PARNO : STRIPNO;
        if (asuser != 0) program = forotherusers(program);
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(120);
            int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
            int out = ::open(outfile.c_str(), output.empty() ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY, 0644);
            int err = ::open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0) ::_exit(121);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (asuser != 0 && (::setgid(asuser) != 0 || ::setuid(asuser) != 0)) ::_exit(122);
            std::vector<char*> argv;
            argv.push_back(program.data());
            std::vector<std::string> copies = args;
            for (auto& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(123);
        }
        int w = 0;
        ::waitpid(pid, &w, 0);
        ran r;
        r.status = WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w);
        r.out = readfile(outfile);
        r.err = readfile(errfile);
        if (output.empty()) ::unlink(outfile.c_str());
        ::unlink(errfile.c_str());
        return r;
    }

    // The names in the folder, temporary ones included.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

int lines(const std::string& t) { return static_cast<int>(std::count(t.begin(), t.end(), '\n')); }

documentshape shaped(long bytes, bool oddities) {
    documentshape s;
    s.bytes = bytes;
    s.oddities = oddities;
    return s;
}

}  // namespace

// Samples and generated documents, both programs, several starting numbers: the copy is the
// interactive one, and the report line tells its paragraphs and six-space list.
TEST_F(Batch, CopiesAreTheInteractiveCopies) {
    struct document {
        std::string name;
        std::string bytes;
    };
    std::vector<document> documents = {
        {"LETTER.DOC", sample("LETTER.DOC")},
        {"MINUTES.DOC", sample("MINUTES.DOC")},
        {"STORY.DOC", sample("STORY.DOC")},
        {"GEN1.DOC", wordstardocument(11, shaped(3000, true))},
        {"GEN2.DOC", wordstardocument(12, shaped(40000, true))},
        {"GEN3.DOC", wordstardocument(13, shaped(200000, false))},
        {"EMPTY.DOC", ""},
    };
    for (const auto& d : documents) writefile(path(d.name), d.bytes);
    struct starting {
        std::vector<std::string> option;
        int16 start;
    };
    const starting starts[] = {{{}, 1}, {{"--start", "7"}, 7}, {{"-s", "0010"}, 10},
                               {{"--start=1"}, 1}, {{"-s", "32767"}, 32767}};
    for (bool parno : {true, false}) {
        for (const auto& st : starts) {
            if (!parno && !st.option.empty()) continue;
            std::vector<std::string> args = st.option;
            for (const auto& d : documents) args.push_back(d.name);
            ran r = run(parno, args);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            std::string expected;
            for (const auto& d : documents) {
                std::string copyname = d.name.substr(0, d.name.find('.')) + ".PNX";
                SCOPED_TRACE(copyname + (parno ? " parno" : " stripno"));
                EXPECT_EQ(readfile(path(copyname)), interactivecopy(parno, d.bytes, st.start));
                transformresult t = transform(parno ? numberingprogram() : unnumberingprogram(), d.bytes, st.start);
                int count = parno ? static_cast<std::uint16_t>(t.parnum - st.start) : t.parcount - 1;
                std::string six;
                for (int16 e : t.sixlist) six += (six.empty() ? "" : ",") + std::to_string(e);
                expected += d.name + "\t" + copyname + "\t" + std::to_string(count) + "\t" +
                            (six.empty() ? "-" : six) + "\n";
            }
            EXPECT_EQ(r.out, expected);
        }
    }
}

// The copy's name: the document's own name up to its first period, in upper case, with the
// extension asked for, beside the document; or the name --output gives.
TEST_F(Batch, CopiesAreNamedFromTheDocument) {
    fs::create_directory(path("ch"));
    std::string letter = sample("LETTER.DOC");
    writefile(path("ch/intro.v2.doc"), letter);
    struct naming {
        std::vector<std::string> args;
        std::string copy;
    };
    const naming cases[] = {
        {{"ch/intro.v2.doc"}, "ch/INTRO.PNX"},
        {{"-e", "num", "ch/intro.v2.doc"}, "ch/INTRO.NUM"},
        {{"--extension=doc", "ch/intro.v2.doc"}, "ch/INTRO.DOC"},
        {{"-e", "\xc3\xa9\xc3\xa9", "ch/intro.v2.doc"}, "ch/INTRO.\xc3\xa9\xc3\xa9"},  // characters
        {{"--output", "elsewhere.txt", "ch/intro.v2.doc"}, "elsewhere.txt"},
        {{"ch/intro.v2.doc", "-o", "ch/x"}, "ch/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        ran r = run(true, c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "ch/intro.v2.doc\t" + c.copy + "\t3\t3\n");
        EXPECT_EQ(readfile(path(c.copy)), interactivecopy(true, letter));
        fs::remove(path(c.copy));
    }
}

// "-" is standard input as the document (a file or a pipe) and standard output as the copy;
// the report then goes to standard error.
TEST_F(Batch, StandardInputAndOutput) {
    std::string document = wordstardocument(21, shaped(30000, true));
    writefile(path("IN.DOC"), document);
    std::string numbered = interactivecopy(true, document, 4);
    std::string unnumbered = interactivecopy(false, document);

    ran r = run(true, {"-s", "4", "-"}, path("IN.DOC"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, numbered);
    EXPECT_EQ(r.err.substr(0, 4), "-\t-\t");

    r = run(false, {"-o", "-", "IN.DOC"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, unnumbered);
    EXPECT_EQ(r.err.substr(0, 9), "IN.DOC\t-\t");

    // A pipe: read to its end before the copy begins.
    ASSERT_EQ(::mkfifo(path("PIPE").c_str(), 0600), 0);
    std::thread feed([&] { writefile(path("PIPE"), document); });
    r = run(false, {"--output=OUT.PNX", "-"}, path("PIPE"));
    feed.join();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readfile(path("OUT.PNX")), unnumbered);
    EXPECT_EQ(r.out.substr(0, 10), "-\tOUT.PNX\t");

    // An output that is not a regular file is neither opened nor replaced: refused.
    r = run(true, {"-o", "/dev/null", "IN.DOC"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "parno: IN.DOC: cannot write its copy /dev/null: it is not a regular file\n");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Every failure is one line on standard error naming the document and the cause; the
// documents after it are copied all the same, and nothing is left where a copy failed.
TEST_F(Batch, FailuresAreOneLineEachAndTheRunGoesOn) {
    std::string letter = sample("LETTER.DOC");
    writefile(path("GOOD.DOC"), letter);
    writefile(path("LAST.DOC"), letter);
    writefile(path("SAME.PNX"), letter);
    fs::create_directory(path("FOLDER"));
    fs::create_directory(path("LETTER.PNX"));
    writefile(path("LETTER.DOC"), letter);
    ASSERT_EQ(::mkfifo(path("FIFO").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("GOOD.DOC", path("LINKED.PNX").c_str()), 0);
    ASSERT_EQ(::link(path("LAST.DOC").c_str(), path("HARD.PNX").c_str()), 0);
    writefile(path("HARD.DOC"), letter);
    // Each failing document between two good ones, but those naming their copy with
    // --output, which is for one document alone.
    struct failing {
        std::vector<std::string> args;
        std::string line;  // what standard error says
    };
    const failing cases[] = {
        {{"MISSING.DOC"}, "parno: MISSING.DOC: No such file or directory\n"},
        {{"FOLDER"}, "parno: FOLDER: is a folder, not a document\n"},
        {{"FIFO"}, "parno: FIFO: is not a regular file\n"},
        {{"-e", "pnx", "SAME.PNX"}, "parno: SAME.PNX: the copy SAME.PNX would be the document itself\n"},
        {{"-o", "./GOOD.DOC", "GOOD.DOC"}, "parno: GOOD.DOC: the copy ./GOOD.DOC would be the document itself\n"},
        {{"-o", "LINKED.PNX", "GOOD.DOC"}, "parno: GOOD.DOC: the copy LINKED.PNX would be the document itself\n"},
        {{"-o", "HARD.PNX", "LAST.DOC"}, "parno: LAST.DOC: the copy HARD.PNX would be the document itself\n"},
        {{"LETTER.DOC"}, "parno: LETTER.DOC: cannot write its copy LETTER.PNX: it is a folder\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bool alone = c.args[0] == "-o";
        std::vector<std::string> args = c.args;
        if (!alone) {
            args.insert(args.begin(), "GOOD.DOC");
            args.push_back("LAST.DOC");
        }
        fs::remove(path("GOOD.PNX"));
        fs::remove(path("LAST.PNX"));
        ran r = run(true, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.line);
        if (alone) {
            EXPECT_EQ(r.out, "");
            continue;
        }
        EXPECT_EQ(r.out, "GOOD.DOC\tGOOD.PNX\t3\t3\nLAST.DOC\tLAST.PNX\t3\t3\n");
        EXPECT_EQ(readfile(path("LAST.PNX")), interactivecopy(true, letter));
    }
    // The documents are as they were, and no temporary copy is left.
    EXPECT_EQ(readfile(path("GOOD.DOC")), letter);
    EXPECT_EQ(readfile(path("SAME.PNX")), letter);
    EXPECT_EQ(readfile(path("LAST.DOC")), letter);
    for (const auto& e : entries()) EXPECT_NE(e[0], '.') << e;

    writefile(path(".profile"), letter);
    ran r = run(true, {".profile"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "parno: .profile: its name has nothing before its first period to name the "
                     "copy after (give one with --output)\n");
}

// A document the user may not read, and a folder the user may not write to.
TEST_F(Batch, NoPermission) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the program as another user";
    const uid_t nobody = 65534;
    std::string letter = sample("LETTER.DOC");
    writefile(path("SECRET.DOC"), letter);
    ::chmod(path("SECRET.DOC").c_str(), 0600);
    fs::create_directory(path("ro"));
    writefile(path("ro/OPEN.DOC"), letter);
    ::chmod(path("ro").c_str(), 0755);
    ::chmod(dir.c_str(), 0755);
    ran r = run(true, {"SECRET.DOC", "ro/OPEN.DOC"}, "", nobody);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "parno: SECRET.DOC: Permission denied\n"
              "parno: ro/OPEN.DOC: cannot write its copy ro/OPEN.PNX: Permission denied\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(path("ro/OPEN.PNX")));
}

// A disk that fills up part way: no copy is left, and an earlier copy of the same name
// stays as it was.
TEST_F(Batch, FullDiskLeavesNoCopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small tmpfs";
    fs::create_directory(path("small"));
    if (::mount("tmpfs", path("small").c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    std::string big = wordstardocument(31, shaped(400000, false));
    std::string letter = sample("LETTER.DOC");
    writefile(path("BIG.DOC"), big);
    writefile(path("small/LETTER.DOC"), letter);
    writefile(path("small/BIG.PNX"), "an earlier copy");
    ran r = run(true, {"-o", "small/BIG.PNX", "BIG.DOC"});
    ran second = run(true, {"small/LETTER.DOC"});
    std::string earlier = readfile(path("small/BIG.PNX"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(path("small"))) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    ::umount(path("small").c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "parno: BIG.DOC: cannot write its copy small/BIG.PNX: No space left on device\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(earlier, "an earlier copy");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(left, (std::vector<std::string>{"BIG.PNX", "LETTER.DOC", "LETTER.PNX"}));
}

// A document longer than records can reach fails by itself; a short one after it is copied
// as it would be alone, nothing of the failed one's bytes in it.
TEST_F(Batch, DocumentOverTheRecordLimit) {
    std::string huge(9000000, 'x');
    writefile(path("HUGE.DOC"), huge);
    writefile(path("LETTER.DOC"), sample("LETTER.DOC"));
    ran r = run(false, {"HUGE.DOC", "LETTER.DOC"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "stripno: HUGE.DOC: it is longer than the 8388479 bytes a document may hold "
                     "(8388480 with its end mark)\n");
    EXPECT_EQ(r.out, "LETTER.DOC\tLETTER.PNX\t3\t3\n");
    EXPECT_EQ(readfile(path("LETTER.PNX")), interactivecopy(false, sample("LETTER.DOC")));
    EXPECT_FALSE(fs::exists(path("HUGE.PNX")));
}

// Usage errors: exit status 2, the cause and the pointer to --help, nothing copied.
TEST_F(Batch, UsageErrors) {
    writefile(path("A.DOC"), sample("LETTER.DOC"));
    struct usage {
        bool parno;
        std::vector<std::string> args;
        std::string line;
    };
    const usage cases[] = {
        {true, {"--start", "40000", "A.DOC"},
         "starting number '40000' is not a whole number from 1 to 32767"},
        {true, {"-s", "abc", "A.DOC"}, "starting number 'abc' is not a whole number from 1 to 32767"},
        {true, {"-s", "\x1b[2J", "A.DOC"}, "starting number is not a whole number from 1 to 32767"},
        {true, {"--frobnicate", "A.DOC"}, "unrecognized option '--frobnicate'"},
        {true, {"-x", "A.DOC"}, "invalid option -- 'x'"},
        {true, {"A.DOC", "-s"}, "option '-s' requires an argument"},
        {true, {"A.DOC", "--output"}, "option '--output' requires an argument"},
        {true, {"-s", "3"}, "no DOCUMENT given"},
        {true, {"-o", "X", "A.DOC", "A.DOC"}, "--output names the copy of one DOCUMENT, not of 2"},
        {true, {"-", "-"}, "standard input ('-') can be read only once"},
        {true, {"-e", "a/b", "A.DOC"}, "extension 'a/b' holds a '/'"},
        {false, {"-e", "numbered", "A.DOC"}, "extension 'numbered' is not 1 to 3 characters long"},
        {false, {"--start", "3", "A.DOC"}, "unrecognized option '--start'"},
        {false, {"-s", "3", "A.DOC"}, "invalid option -- 's'"},
        {false, {"--drive", "B=/tmp", "--quiet"},
         "--drive is for the interactive run, without DOCUMENT arguments or the options of a copy from the shell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        expectrefused(run(c.parno, c.args), c.parno ? "parno" : "stripno", c.line);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"A.DOC"});
    // "--" ends the options: a document may begin with a dash.
    writefile(path("-s"), sample("LETTER.DOC"));
    ran r = run(true, {"--", "-s"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "-s\t-S.PNX\t3\t3\n");
}

// --help and --version need no terminal and answer on standard output; without arguments
// and without a terminal the programs say what they need.
TEST_F(Batch, HelpVersionAndNoTerminal) {
    for (bool parno : {true, false}) {
        std::string name = parno ? "parno" : "stripno";
        SCOPED_TRACE(name);
        ran help = run(parno, {"--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: " + name + " ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("Example:"), std::string::npos);
        EXPECT_NE(help.out.find("--extension"), std::string::npos);
        EXPECT_EQ(help.out.find("--start") != std::string::npos, parno);
        EXPECT_EQ(help.err, "");
        ran version = run(parno, {"--version", "ignored.doc"});
        EXPECT_EQ(version.status, 0);
        // The GNU form: name and version, the copyright, the licence, the freedom and the
        // warranty, one line each.
        EXPECT_EQ(version.out.rfind(name + " ", 0), 0u);
        EXPECT_EQ(lines(version.out), 5) << version.out;
        EXPECT_NE(version.out.find("\nCopyright (C) "), std::string::npos) << version.out;
        EXPECT_NE(version.out.find("\nLicense MIT: "), std::string::npos) << version.out;
        EXPECT_NE(version.out.find("\nThere is NO WARRANTY"), std::string::npos) << version.out;
        // The project has no address for faults yet: --help names none, and ends with the
        // exit status.
        EXPECT_EQ(help.out.find("@"), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find("http"), std::string::npos) << help.out;
        const std::string last = "\nExit status: 0 when every copy was written or skipped, 1 when any failed, 2\n"
                                 "for a usage error.\n";
        ASSERT_GE(help.out.size(), last.size());
        EXPECT_EQ(help.out.substr(help.out.size() - last.size()), last) << help.out;
        ran bare = run(parno, {});
        EXPECT_EQ(bare.status, 1);
        EXPECT_EQ(bare.err, name + ": needs a terminal, or a DOCUMENT argument to work without one "
                                   "(see '" + name + " --help')\n");
        EXPECT_EQ(bare.out, "");
    }
}

// Stopped by a signal in the middle of many documents: the program ends by the signal, no
// temporary copy is left, and every copy that is there is whole.
TEST_F(Batch, StoppedBySignalLeavesOnlyWholeCopies) {
    std::string document = wordstardocument(41, shaped(1500000, false));
    std::string numbered = interactivecopy(true, document);
    // One document under many names: the copies take the room, the documents none.
    writefile(path("D0.DOC"), document);
    std::vector<std::string> args = {"D0.DOC"};
    for (int i = 1; i < 200; ++i) {
        std::string name = "D" + std::to_string(i) + ".DOC";
        ASSERT_EQ(::link(path("D0.DOC").c_str(), path(name).c_str()), 0);
        args.push_back(name);
    }
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        // The signal comes while a write of the copies is held, a few writes into the call.
        heldcall hold("write", 5);
        std::vector<std::string> environment = hold.environment(HOLDCALL);
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(120);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
            std::vector<char*> argv;
            std::string program = PARNO;
            argv.push_back(program.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(123);
        }
        ASSERT_TRUE(hold.waitheld()) << "the run never came to its fifth write";
        ::kill(pid, sig);
        hold.letgo();
        int w = 0;
        ::waitpid(pid, &w, 0);
        ASSERT_TRUE(WIFSIGNALED(w)) << "the run ended before the signal came";
        EXPECT_EQ(WTERMSIG(w), sig);
        int copies = 0;
        for (const auto& e : entries()) {
            EXPECT_NE(e[0], '.') << "a temporary copy is left: " << e;
            if (e.size() > 4 && e.substr(e.size() - 4) == ".PNX") {
                ++copies;
                EXPECT_EQ(readfile(path(e)), numbered) << e;
                fs::remove(path(e));
            }
        }
        EXPECT_LT(copies, 200);
    }
}
