// The Windows console's pure tables: key records into PC keys, PC cells into console cells.
// Built natively and for Windows (run under wine) alike: they need no console.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/windows/cells.h"
#include "platform/windows/keytable.h"

namespace {

using namespace consolestate;

// One row of the key table: a label for failure messages, the console record fed to pckeyof, and
// the PC key it must yield. An empty key means pckeyof must return false, which is a different
// result from a key whose numbers are zero.
struct keycase {
    const char* what;
    consolekey record;
    std::optional<pckey> key;  // nullopt: no key at all
};

// Builds the record of a key going down, with character and modifier state defaulting to none.
// Rows about a key being released spell out consolekey with false instead, as the Alt 130 row
// does, where the character arrives on the release.
consolekey down(std::uint16_t vk, std::uint16_t scan, char32_t ch = 0, std::uint32_t state = 0) {
    return consolekey{true, vk, scan, ch, state};
}

// Expected key that types a character: the code is a PC one, not Unicode, so U+00E9 in a record is
// matched by ch(0x82). The scan stays 0.
pckey ch(unsigned c) { return pckey{static_cast<std::uint8_t>(c), 0, false}; }
// Expected key without a character: ch is 0 and the scan code alone tells which key it was.
pckey sc(unsigned s) { return pckey{0, static_cast<std::uint8_t>(s), false}; }

TEST(ConsoleKeys, Table) {
    // The expected scan is often not the record's own. F1 arrives with scan 59 and stays 59 alone,
    // but becomes 84 with Shift and 94 with Ctrl; Ctrl-Left arrives as 75 and becomes 115.
    // Modifiers also decide between character and scan: right Alt with left Ctrl keeps the '@',
    // while right Alt with Shift drops the 'Q' and gives scan 16.
    const keycase cases[] = {
        // Characters, as the layout made them.
        {"a", down(65, 30, U'a'), ch('a')},
        {"Shift-a", down(65, 30, U'A', shift), ch('A')},
        {"1", down(49, 2, U'1'), ch('1')},
        {"blank", down(32, 57, U' '), ch(' ')},
        {"e acute", down(0xDE, 40, U'\u00e9'), ch(0x82)},
        {"box corner", down(0, 0, U'\u2554'), ch(0xC9)},
        {"no PC glyph", down(0, 0, U'\u20ac'), std::nullopt},
        {"AltGr-q on a German layout", down(81, 16, U'@', rightalt | leftctrl), ch('@')},
        {"Alt 130 on the keypad", consolekey{false, 0x12, 56, U'\u00e9', 0}, ch(0x82)},
        {"a let go", consolekey{false, 65, 30, U'a', 0}, std::nullopt},
        // The control characters.
        {"Esc", down(27, 1, 27), ch(27)},
        {"Esc without a character", down(27, 1), ch(27)},
        {"Enter", down(13, 28, 13), ch(13)},
        {"Ctrl-Enter", down(13, 28, 10, leftctrl), ch(10)},
        {"Backspace", down(8, 14, 8), ch(8)},
        {"Ctrl-Backspace", down(8, 14, 127, leftctrl), ch(127)},
        {"Tab", down(9, 15, 9), ch(9)},
        {"Shift-Tab", down(9, 15, 9, shift), sc(15)},
        {"Ctrl-C", down(67, 46, 3, leftctrl), ch(3)},
        {"Ctrl-A without a character", down(65, 30, 0, rightctrl), ch(1)},
        {"Ctrl-Z", down(90, 44, 26, leftctrl), ch(26)},
        {"Ctrl-2", down(50, 3, 0, leftctrl), sc(3)},
        // Alt with letters and digits, by the PC's scan codes.
        {"Alt-x", down(88, 45, U'x', leftalt), sc(45)},
        {"Alt-Q", down(81, 16, U'Q', rightalt | shift), sc(16)},
        {"Alt-1", down(49, 2, U'1', leftalt), sc(120)},
        {"Alt-0", down(48, 11, U'0', leftalt), sc(129)},
        {"Alt-comma", down(0xBC, 51, U',', leftalt), ch(',')},
        // The function keys and their forms.
        {"F1", down(0x70, 59), sc(59)},
        {"F10", down(0x79, 68), sc(68)},
        {"Shift-F1", down(0x70, 59, 0, shift), sc(84)},
        {"Ctrl-F1", down(0x70, 59, 0, leftctrl), sc(94)},
        {"Alt-F10", down(0x79, 68, 0, leftalt), sc(113)},
        {"F11", down(0x7A, 87), sc(133)},
        {"F12", down(0x7B, 88), sc(134)},
        {"Ctrl-F12", down(0x7B, 88, 0, leftctrl), sc(138)},
        // The editing keys, from the keypad or their own block.
        {"Up", down(38, 72), sc(72)},
        {"Up, enhanced", down(38, 72, 0, 0x100), sc(72)},
        {"Home", down(36, 71), sc(71)},
        {"End", down(35, 79), sc(79)},
        {"PgUp", down(33, 73), sc(73)},
        {"PgDn", down(34, 81), sc(81)},
        {"Ins", down(45, 82), sc(82)},
        {"Del", down(46, 83), sc(83)},
        {"Shift-Left", down(37, 75, 0, shift), sc(75)},
        {"Ctrl-Left", down(37, 75, 0, leftctrl), sc(115)},
        {"Ctrl-Right", down(39, 77, 0, rightctrl), sc(116)},
        {"Ctrl-End", down(35, 79, 0, leftctrl), sc(117)},
        {"Ctrl-PgDn", down(34, 81, 0, leftctrl), sc(118)},
        {"Ctrl-Home", down(36, 71, 0, leftctrl), sc(119)},
        {"Ctrl-PgUp", down(33, 73, 0, leftctrl), sc(132)},
        {"Alt-Up", down(38, 72, 0, leftalt), sc(152)},
        {"keypad 8 with Num Lock", down(0x68, 72, U'8'), ch('8')},
        {"keypad 8 as Up with a digit", down(38, 72, U'8'), ch('8')},
        {"keypad period with Num Lock", down(46, 83, U'.'), ch('.')},
        // What types nothing.
        {"Shift alone", down(16, 42, 0, shift), std::nullopt},
        {"Ctrl alone", down(17, 29, 0, leftctrl), std::nullopt},
        {"Alt alone", down(18, 56, 0, leftalt), std::nullopt},
        {"Caps Lock", down(20, 58), std::nullopt},
        {"the Windows key", down(0x5B, 91), std::nullopt},
        {"Ctrl-Break's record (the break event carries it)", down(3, 70, 0, leftctrl), std::nullopt},
        {"a key the console could not name", down(0, 0), std::nullopt},
    };
    for (const keycase& c : cases) {
        // Adds the row's label to any failure below, since the assertions themselves show only
        // numbers.
        SCOPED_TRACE(c.what);
        pckey got;
        bool any = pckeyof(c.record, got);
        // Must be an ASSERT: it leaves the test on a mismatch, so past the next line c.key surely
        // holds a value and may be dereferenced. The first row that fails here therefore ends the
        // table.
        ASSERT_EQ(any, c.key.has_value());
        if (!any) continue;
        EXPECT_EQ(got.ch, c.key->ch);
        EXPECT_EQ(got.scan, c.key->scan);
        // Checked for each row that yields a key: none of these records may be reported as the
        // break key.
        EXPECT_FALSE(got.ctrlbreak);
    }
}

// Every code shows its glyph from the one table; the colours keep their bits but blinking.
TEST(ConsoleCells, EveryCodeAndAttribute) {
    // The counters are int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        for (int attr = 0; attr < 256; ++attr) {
            cell c{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(attr)};
            consolecell k = consolecellof(c);
            ASSERT_EQ(static_cast<char32_t>(k.glyph), cp437unicode(c.ch)) << code;
            // The mask clears bit 7 and keeps the other seven, so 0xF0 becomes 0x70 and 0x1E stays
            // 0x1E.
            ASSERT_EQ(k.attributes, attr & 0x7F) << attr;
        }
    }
    // The loop takes its glyphs from cp437unicode, so a wrong entry there would pass unnoticed.
    // These literal cells pin a few results independently, beginning with code 0, which shows as a
    // blank.
    EXPECT_EQ(consolecellof(cell{0, 7}).glyph, u' ');
    EXPECT_EQ(consolecellof(cell{0xC9, 0x70}), (consolecell{u'\u2554', 0x70}));
    EXPECT_EQ(consolecellof(cell{'A', 0x8F}), (consolecell{u'A', 0x0F}));  // blinking, bright white
    EXPECT_EQ(consolecellof(cell{1, 0x1E}), (consolecell{u'\u263a', 0x1E}));  // yellow on blue
    // Only the order is fixed here: the underline's own percentage may change as long as it stays
    // below the half block's 50.
    EXPECT_LT(cursorpercent(cursorshape::underline), cursorpercent(cursorshape::halfblock));
    EXPECT_EQ(cursorpercent(cursorshape::halfblock), 50);
}

}  // namespace
