// Both programs built for Windows, run in wine's console in a pseudo-terminal read through
// libvterm, beside the Linux programs on the same document: the same screens at the title,
// each question and the completion, and the same copy byte for byte. Each test program
// makes its own wine prefix (tests/windows/wineprefix.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/expectedscreens.h"
#include "tests/support/hostfile.h"
#include "tests/vterm/vtermsession.h"
#include "tests/windows/wineprefix.h"

namespace {

namespace fs = std::filesystem;

class WineRuns : public WinePrefix {};

// One step of a run: the keys typed, then the screen waited for (a text it shows).
struct step {
    std::string keys;
    std::string shows;
};

const std::string letter = readfile(fs::path(SAMPLES) / "LETTER.DOC");

// Plays the steps on the Linux program and returns the screen after each one, and the copy.
std::vector<std::string> linuxscreens(const char* program, const std::vector<step>& steps,
                                      std::string& copy) {
    vtermsession s(program, {"--drive", "A=."});
    writefile(fs::path(s.directory()) / "LETTER.DOC", letter);
    EXPECT_TRUE(s.waitfortext("press any other key to continue"));
    std::vector<std::string> screens;
    for (const step& st : steps) {
        s.type(st.keys);
        EXPECT_TRUE(s.waitfortext(st.shows)) << st.shows << "\n" << s.screentext();
        screens.push_back(s.screentext());
    }
    s.type("q");
    EXPECT_TRUE(s.waitforexit());
    EXPECT_EQ(s.exitcode(), 0);
    copy = readfile(fs::path(s.directory()) / "LETTER.PNX");
    return screens;
}

// The session of a Windows program in wine's console, in a fresh folder that is its current
// folder (wine's drive Z: at that folder), the tones muted.
vtermsession winesession(const char* exe, const std::vector<std::string>& args = {}) {
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    return vtermsession(WINE, all, 25, 80, {"PARNO_MUTE=1"});
}

// The first start of a program in the prefix is the slowest: time enough for a slow machine.
constexpr int startwait = 60000;
constexpr int stepwait = 20000;

void expectsamerun(bool parno) {
    const description& p = parno ? parnodescription : stripnodescription;
    std::vector<step> steps;
    if (parno) {
        steps.push_back({"x", "paragraphs you want numbered?"});
        steps.push_back({"letter.doc\r", "On which disk drive"});
        steps.push_back({"a", "beginning paragraph number?"});
        steps.push_back({"1\r", "change the program's defaults"});
        steps.push_back({"n", "press any key to return to system"});
    } else {
        steps.push_back({" ", "paragraphs you want unnumbered?"});
        steps.push_back({"letter.doc\r", "On which drive"});
        steps.push_back({"a", "change the program's defaults"});
        steps.push_back({"\r", "press any key to return to system"});
    }
    std::string linuxcopy;
    std::vector<std::string> screens = linuxscreens(parno ? PARNO : STRIPNO, steps, linuxcopy);
    ASSERT_FALSE(linuxcopy.empty());

    vtermsession s = winesession(parno ? PARNO_EXE : STRIPNO_EXE, {"--drive", "A=."});
    writefile(fs::path(s.directory()) / "LETTER.DOC", letter);
    std::string title = screentextof(titlescreen(p));
    ASSERT_TRUE(s.waitforscreen(title, startwait)) << s.screentext();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        s.type(steps[i].keys);
        ASSERT_TRUE(s.waitforscreen(screens[i], stepwait))
            << "after " << steps[i].shows << ", wine shows:\n" << s.screentext() << "\nLinux showed:\n"
            << screens[i];
    }
    EXPECT_EQ(screens[0], screentextof(namequestion(p, "")));
    s.type("q");
    ASSERT_TRUE(s.waitforexit(stepwait));
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_EQ(readfile(fs::path(s.directory()) / "LETTER.PNX"), linuxcopy);
    EXPECT_EQ(readfile(fs::path(s.directory()) / "LETTER.DOC"), letter);
}

TEST_F(WineRuns, ParnoAsOnLinux) { expectsamerun(true); }

TEST_F(WineRuns, StripnoAsOnLinux) { expectsamerun(false); }

// Without --drive the letters are the system's drives at their current folders: Z: is the
// folder the program started in. A folder that is a link is not entered, and Ctrl-C, which
// wine's console gives as the break event, is the break key.
TEST_F(WineRuns, SystemDrivesLinksAndTheBreakKey) {
    std::string linuxcopy;
    std::vector<std::string> screens = linuxscreens(
        PARNO, {{"x", "numbered?"}, {"letter.doc\r", "On which"}, {"a", "number?"},
                {"1\r", "defaults"}, {"n", "return to system"}},
        linuxcopy);
    {
        vtermsession s = winesession(PARNO_EXE);
        fs::path dir = s.directory();
        writefile(dir / "LETTER.DOC", letter);
        fs::create_directory(dir / "outside");
        writefile(dir / "outside" / "SECRET.DOC", letter);
        fs::create_directory_symlink(dir / "outside", dir / "LINKDIR");
        ASSERT_TRUE(s.waitforscreen(screentextof(titlescreen(parnodescription)), startwait))
            << s.screentext();
        s.type("x");
        ASSERT_TRUE(s.waitfortext("numbered?", stepwait));
        s.type("z:\\linkdir\\secret.doc\r");
        ASSERT_TRUE(s.waitfortext("number?", stepwait)) << s.screentext();
        s.type("1\r");
        ASSERT_TRUE(s.waitfortext("defaults", stepwait));
        s.type("n");
        std::string notfound = screentextof(
            failurescreen(screenkind::notfound, parnodescription, "Z:\\LINKDIR\\SECRET.DOC"));
        ASSERT_TRUE(s.waitforscreen(notfound, stepwait)) << s.screentext();
        s.type(" ");
        ASSERT_TRUE(s.waitfortext("numbered?", stepwait));
        s.type("z:letter.doc\r");
        ASSERT_TRUE(s.waitfortext("number?", stepwait)) << s.screentext();
        s.type("1\r");
        ASSERT_TRUE(s.waitfortext("defaults", stepwait));
        s.type("n");
        std::string done = screens.back();
        done.replace(done.find("A:LETTER.PNX"), 12, "Z:LETTER.PNX");
        ASSERT_TRUE(s.waitforscreen(done, stepwait)) << s.screentext();
        s.type("q");
        ASSERT_TRUE(s.waitforexit(stepwait));
        EXPECT_EQ(s.exitcode(), 0);
        EXPECT_EQ(readfile(dir / "LETTER.PNX"), linuxcopy);
        EXPECT_FALSE(fs::exists(dir / "outside" / "SECRET.PNX"));
    }
    {
        vtermsession s = winesession(PARNO_EXE);
        ASSERT_TRUE(s.waitforscreen(screentextof(titlescreen(parnodescription)), startwait));
        s.type("x");
        ASSERT_TRUE(s.waitfortext("numbered?", stepwait));
        s.type("\x03");
        ASSERT_TRUE(s.waitforexit(stepwait)) << s.screentext();
        EXPECT_EQ(s.exitcode(), 130);
    }
}

}  // namespace
