// The --drive option on the command line of both programs: which letters and folders it
// gives, and the one line that refuses what it cannot take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parno/description.h"
#include "platform/posix/shownname.h"
#include "program/commandline.h"

namespace {

commandline parse(std::vector<std::string> args) {
    args.insert(args.begin(), "parno");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return parsecommandline(parnodescription, static_cast<int>(argv.size() - 1), argv.data(), localeprintable);
}

std::string given(const commandline& c) {
    std::string s;
    for (const drivefolder& d : c.drives) s += std::string(1, d.letter) + "=" + d.folder + ";";
    return s;
}

TEST(DriveOption, LettersAndFolders) {
    struct {
        std::vector<std::string> args;
        const char* drives;  // as given shows them, or nullptr for a usage error
    } cases[] = {
        {{}, ""},
        {{"--drive", "B=/mnt/floppy"}, "B=/mnt/floppy;"},
        {{"--drive=b=floppy", "--drive", "Z=/a=b c"}, "B=floppy;Z=/a=b c;"},
        {{"--drive", "B=one", "--drive", "B=two"}, "B=one;B=two;"},  // the later one wins
        {{"--drive", "A=~/floppy"}, "A=~/floppy;"},  // the shell expands ~, the program never
        {{"--drive"}, nullptr},
        {{"--drive", "B"}, nullptr},
        {{"--drive", "B="}, nullptr},
        {{"--drive", "=x"}, nullptr},
        {{"--drive", "1=x"}, nullptr},
        {{"--drive", "BC=x"}, nullptr},
        {{"--drive", "\xc3\x84=x"}, nullptr},
        {{"--drive", "B:x"}, nullptr},
        {{"--drives", "B=x"}, nullptr},
        {{"--drive", "B=x", "letter.doc"}, nullptr},  // a copy from the shell has no drives
        {{"--drive", "B=x", "--start", "3"}, nullptr},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        commandline got = parse(c.args);
        if (c.drives == nullptr) {
            EXPECT_EQ(got.what, commandline::action::usageerror);
            EXPECT_FALSE(got.error.empty());
            EXPECT_EQ(got.error.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(got.what, commandline::action::interactive) << got.error;
            EXPECT_EQ(given(got), c.drives);
        }
    }
    // A document alone is a copy from the shell.
    EXPECT_EQ(parse({"letter.doc"}).what, commandline::action::batch);
}

}  // namespace
