// The options of a copy from the shell that say no: --start takes decimal digits from 1 to
// 32767 and nothing else, --extension 1 to 3 characters without a period, a slash, a
// backslash or a control character. What they take, and the one line that refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parno/description.h"
#include "platform/posix/shownname.h"
#include "program/commandline.h"
#include "stripno/description.h"

namespace {

commandline parse(const description& info, std::vector<std::string> args) {
    args.insert(args.begin(), info.name);
    args.push_back("A.DOC");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return parsecommandline(info, static_cast<int>(argv.size() - 1), argv.data(), localeprintable);
}

// A refusal is a usage error of one line that lets no byte below 32 through.
void expectrefused(const commandline& got) {
    EXPECT_EQ(got.what, commandline::action::usageerror);
    EXPECT_FALSE(got.error.empty());
    for (char c : got.error) EXPECT_GE(static_cast<unsigned char>(c), 32u) << got.error;
}

TEST(CopyOptions, StartIsDecimalDigitsFromOneTo32767) {
    struct {
        const char* value;
        int start;  // 0: refused
    } cases[] = {
        {"1", 1}, {"7", 7}, {"0010", 10}, {"32767", 32767}, {"000000000000000000032767", 32767},
        // Zero, signs, fractions, exponents, BASIC's hex and octal, blanks, type marks.
        {"0", 0}, {"-1", 0}, {"+5", 0}, {"1.5", 0}, {"1e3", 0}, {"1D2", 0}, {"&H10", 0},
        {"&O7", 0}, {" 5", 0}, {"5 ", 0}, {"5%", 0}, {"", 0}, {"1,2", 0},
        // Too large, however many digits.
        {"32768", 0}, {"40000", 0}, {"99999999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.value + "'");
        commandline got = parse(parnodescription, {"--start", c.value});
        if (c.start == 0) {
            expectrefused(got);
        } else {
            ASSERT_EQ(got.what, commandline::action::batch) << got.error;
            EXPECT_EQ(got.start, c.start);
        }
    }
}

TEST(CopyOptions, ExtensionIsOneToThreeCharacters) {
    struct {
        const char* value;
        const char* extension;  // as the copy's name gets it; nullptr: refused
    } cases[] = {
        {"txt", "TXT"}, {"N", "N"}, {"a b", "A B"}, {"\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9"},  // 3 characters in 6 bytes
        {"\xe2\x82\xac", "\xe2\x82\xac"}, {"\xf0\x9f\x93\x84", "\xf0\x9f\x93\x84"},
        {"", nullptr}, {"numbered", nullptr}, {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", nullptr},
        {".", nullptr}, {"..", nullptr}, {".doc", nullptr}, {"x.y", nullptr},
        {"a/b", nullptr}, {"a\\b", nullptr}, {"\t", nullptr}, {"a\nb", nullptr},
        {"\x1b[m", nullptr}, {"\x7f", nullptr}, {"\xc2\x85", nullptr},  // DEL and C1 too
        // Bytes that are no UTF-8 character: half of one, a stray continuation, an
        // overlong form, a surrogate.
        {"\xc3", nullptr}, {"a\xc3", nullptr}, {"\xa9", nullptr}, {"\xc0\xae", nullptr},
        {"\xed\xa0\x80", nullptr}, {"\xff", nullptr},
    };
    for (const description* info : {&parnodescription, &stripnodescription}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(info->name) + " '" + c.value + "'");
            commandline got = parse(*info, {"-e", c.value});
            if (c.extension == nullptr) {
                expectrefused(got);
            } else {
                ASSERT_EQ(got.what, commandline::action::batch) << got.error;
                EXPECT_EQ(got.extension, c.extension);
            }
        }
    }
}

}  // namespace
