// The page's keys as PC keys: the keys a browser names, with their modifiers, and the
// characters the terminal types.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/webkeys.h"

namespace {

pckey ch(std::uint8_t c) { return {c, 0, false}; }
pckey sc(std::uint8_t s) { return {0, s, false}; }
const pckey breakevent{0, 0, true};

std::string show(const pckey& k) {
    if (k.ctrlbreak) return "Ctrl-Break";
    return k.ch != 0 ? "char " + std::to_string(k.ch) : "scan " + std::to_string(k.scan);
}

constexpr int S = keymods::shift;
constexpr int C = keymods::ctrl;
constexpr int A = keymods::alt;

}  // namespace

TEST(PageKeys, NamedKeysAreThePCs) {
    struct row {
        const char* name;
        int mods;
        pckey want;
    };
    const row rows[] = {
        {"Enter", 0, ch(13)},        {"Backspace", 0, ch(8)},     {"Escape", 0, ch(27)},
        {"Tab", 0, ch(9)},           {"Tab", S, sc(15)},          {"Home", 0, sc(71)},
        {"Home", C, sc(119)},        {"ArrowUp", 0, sc(72)},      {"PageUp", 0, sc(73)},
        {"PageUp", C, sc(132)},      {"ArrowLeft", 0, sc(75)},    {"ArrowLeft", C, sc(115)},
        {"ArrowRight", 0, sc(77)},   {"ArrowRight", C, sc(116)},  {"End", 0, sc(79)},
        {"End", C, sc(117)},         {"ArrowDown", 0, sc(80)},    {"PageDown", 0, sc(81)},
        {"PageDown", C, sc(118)},    {"Insert", 0, sc(82)},       {"Delete", 0, sc(83)},
        {"F1", 0, sc(59)},           {"F10", 0, sc(68)},          {"F1", S, sc(84)},
        {"F1", C, sc(94)},           {"F10", A, sc(113)},         {"F11", 0, sc(133)},
        {"F12", 0, sc(134)},         {"F12", S, sc(136)},         {"F11", A, sc(139)},
        // Ctrl-C is the code 3 that breaks a question, as on the terminal; Ctrl-Pause
        // (Ctrl-Break) is the break event.
        {"c", C, ch(3)},             {"C", C | S, ch(3)},         {"a", C, ch(1)},
        {"z", C, ch(26)},            {"[", C, ch(27)},            {"\\", C, ch(28)},
        {"]", C, ch(29)},            {"6", C, ch(30)},            {"-", C, ch(31)},
        {"2", C, sc(3)},             {"Pause", C, breakevent},    {"Cancel", C, breakevent},
        // Alt with a letter or a digit: code 0 and the key's scan code.
        {"q", A, sc(16)},            {"X", A | S, sc(45)},        {"1", A, sc(120)},
        {"0", A, sc(129)},
        // A character named by its key, with AltGr (Ctrl and Alt) or plain.
        {"x", 0, ch('x')},           {"@", C | A, ch('@')},       {"\xc3\xa9", 0, ch(130)},
    };
    for (const row& r : rows) {
        pckey got;
        ASSERT_TRUE(pckeyofkey(r.name, r.mods, got)) << r.name << " mods " << r.mods;
        EXPECT_EQ(show(got), show(r.want)) << r.name << " mods " << r.mods;
    }
}

TEST(PageKeys, KeysThePCHasNotArePassedOver) {
    for (const char* name : {"Shift", "Control", "CapsLock", "F13", "F0", "Fx", "AudioVolumeUp", "", "\xe2\x82\xac"}) {
        pckey got;
        EXPECT_FALSE(pckeyofkey(name, 0, got)) << name;
    }
    pckey got;
    EXPECT_FALSE(pckeyofkey("5", C, got));  // Ctrl-5 gives the PC no code
    EXPECT_FALSE(pckeyofkey("-", A, got));
}

TEST(PageKeys, CharactersTypedAreThePCsCodes) {
    struct row {
        char32_t u;
        bool known;
        std::uint8_t code;
    };
    const row rows[] = {
        {U'a', true, 'a'},   {U'~', true, '~'},     {U'\r', true, 13}, {U'\n', true, 13},
        {0x7F, true, 8},     {0x1B, true, 27},      {0x03, true, 3},   {U'é', true, 130},
        {U'½', true, 171},   {U'░', true, 176},     {U'☺', true, 1},   {U'€', false, 0},
        {0x1F600, false, 0}, {0, false, 0},
    };
    for (const row& r : rows) {
        pckey got;
        ASSERT_EQ(pckeyofcharacter(r.u, got), r.known) << static_cast<unsigned>(r.u);
        if (r.known) {
            EXPECT_EQ(show(got), show(ch(r.code))) << static_cast<unsigned>(r.u);
        }
    }
}
