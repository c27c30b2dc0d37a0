// The page's terminal frames: each picture's bytes played into a terminal emulator
// (libvterm) leave exactly that picture on its screen, drawn from a blank one or changed
// from the picture before, with the cursor where the program put it.
#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/web/frame.h"

namespace {

struct emulator {
    VTerm* vt = vterm_new(25, 80);
    VTermScreen* screen = nullptr;
    bool visible = true;
    int shape = 0;
    bool blink = false;

    emulator() {
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        static const VTermScreenCallbacks cb = [] {
            VTermScreenCallbacks c{};
            c.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
                auto* e = static_cast<emulator*>(user);
                if (prop == VTERM_PROP_CURSORVISIBLE) e->visible = val->boolean != 0;
                if (prop == VTERM_PROP_CURSORSHAPE) e->shape = val->number;
                if (prop == VTERM_PROP_CURSORBLINK) e->blink = val->boolean != 0;
                return 1;
            };
            return c;
        }();
        vterm_screen_set_callbacks(screen, &cb, this);
        vterm_screen_reset(screen, 1);
    }
    ~emulator() { vterm_free(vt); }
    emulator(const emulator&) = delete;
    emulator& operator=(const emulator&) = delete;

    void play(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

    VTermScreenCell at(int row, int column) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen, VTermPos{row, column}, &c);
        return c;
    }
};

// The emulator shows the image: every glyph, reverse, blinking, brightness and colour
// index as the attribute asks, and the cursor's place, visibility and shape.
::testing::AssertionResult shows(emulator& e, const screenimage& image) {
    for (int r = 0; r < screenrows; ++r) {
        for (int c = 0; c < screencolumns; ++c) {
            const cell& want = image.cells[r][c];
            VTermScreenCell got = e.at(r, c);
            char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
            auto where = [&] {
                return "at " + std::to_string(r + 1) + "," + std::to_string(c + 1) + " (code " +
                       std::to_string(want.ch) + ", attribute " + std::to_string(want.attr) + ")";
            };
            if (glyph != cp437unicode(want.ch) || got.width != 1)
                return ::testing::AssertionFailure() << "glyph " << static_cast<unsigned>(glyph) << " " << where();
            int look = want.attr & 0x7F;
            bool reverse = look == 0x70;
            if ((got.attrs.reverse != 0) != reverse) return ::testing::AssertionFailure() << "reverse " << where();
            if ((got.attrs.blink != 0) != ((want.attr & 0x80) != 0))
                return ::testing::AssertionFailure() << "blink " << where();
            if (look == 7 || reverse) {
                if (!VTERM_COLOR_IS_DEFAULT_FG(&got.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&got.bg))
                    return ::testing::AssertionFailure() << "not the terminal's own colours " << where();
                continue;
            }
            // ANSI's index of the PC's colour: red and blue, cyan and brown change places.
            static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
            int fg = ansi[look & 7] + ((look & 8) ? 8 : 0);
            int bg = ansi[(look >> 4) & 7];
            if (!VTERM_COLOR_IS_INDEXED(&got.fg) || got.fg.indexed.idx != fg)
                return ::testing::AssertionFailure() << "foreground " << where();
            if (!VTERM_COLOR_IS_INDEXED(&got.bg) || got.bg.indexed.idx != bg)
                return ::testing::AssertionFailure() << "background " << where();
        }
    }
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(e.vt), &pos);
    if (pos.row != image.row - 1 || pos.col != image.column - 1)
        return ::testing::AssertionFailure() << "cursor at " << pos.row + 1 << "," << pos.col + 1
                                             << ", wanted " << image.row << "," << image.column;
    if (e.visible != image.cursorshown) return ::testing::AssertionFailure() << "cursor visibility";
    int shape = image.shape == cursorshape::halfblock ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                      : VTERM_PROP_CURSORSHAPE_UNDERLINE;
    if (e.shape != shape || !e.blink) return ::testing::AssertionFailure() << "cursor shape";
    return ::testing::AssertionSuccess();
}

std::uint8_t anyattribute(std::mt19937& random) {
    // Mostly the two the programs use; now and then any byte, blinking and bright ones too.
    switch (random() % 4) {
    case 0: return 7;
    case 1: return 0x70;
    default: return static_cast<std::uint8_t>(random() % 256);
    }
}

}  // namespace

// A run of pictures, each changed from the one before in a few cells, a row or the whole
// screen, with the last column and the bottom-right cell among them: the frames between
// them keep the emulator on the latest picture, and a whole frame draws it from nothing.
TEST(PageFrames, EveryPictureArrivesWhole) {
    std::mt19937 random(20261225);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        emulator e;
        screenimage shown;  // blank, as the page's terminal starts
        screenimage wanted;
        e.play(framebetween(shown, wanted, true));
        ASSERT_TRUE(shows(e, wanted));
        for (int step = 0; step < 30; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            switch (random() % 4) {
            case 0:  // a few cells anywhere, with the corners often
                for (int n = random() % 6; n >= 0; --n) {
                    int r = random() % 3 == 0 ? 24 : random() % 25;
                    int c = random() % 3 == 0 ? 79 : random() % 80;
                    wanted.cells[r][c] = {static_cast<std::uint8_t>(random() % 256), anyattribute(random)};
                }
                break;
            case 1: {  // a row of text in one attribute, as a screen writes it
                int r = random() % 25;
                std::uint8_t a = anyattribute(random);
                for (auto& c : wanted.cells[r]) c = {static_cast<std::uint8_t>(32 + random() % 95), a};
                break;
            }
            case 2:  // the screen cleared
                for (auto& row : wanted.cells)
                    for (auto& c : row) c = cell{};
                break;
            default:  // only the cursor
                break;
            }
            wanted.row = 1 + static_cast<int>(random() % 25);
            wanted.column = 1 + static_cast<int>(random() % 80);
            wanted.cursorshown = random() % 2 == 0;
            wanted.shape = random() % 2 == 0 ? cursorshape::underline : cursorshape::halfblock;
            e.play(framebetween(shown, wanted, false));
            ASSERT_TRUE(shows(e, wanted));
            shown = wanted;
        }
        emulator fresh;
        fresh.play(framebetween(screenimage{}, wanted, true));
        ASSERT_TRUE(shows(fresh, wanted));
    }
}

// What is sent for a picture: nothing when nothing changed, only the cells that changed
// otherwise, and every code of the PC's character set as its glyph.
TEST(PageFrames, SendsOnlyWhatChanged) {
    screenimage a;
    EXPECT_EQ(framebetween(a, a, false), "");
    screenimage b = a;
    b.cells[9][30] = {'x', 7};
    EXPECT_EQ(framebetween(a, b, false), "\x1b[10;31H\x1b[0mx\x1b[0m\x1b[1;1H");
    screenimage moved = a;
    moved.row = 12;
    moved.column = 40;
    EXPECT_EQ(framebetween(a, moved, false), "\x1b[12;40H");

    screenimage all;
    for (int code = 0; code < 256; ++code) all.cells[code / 80][code % 80] = {static_cast<std::uint8_t>(code), 7};
    emulator e;
    e.play(framebetween(screenimage{}, all, true));
    EXPECT_TRUE(shows(e, all));
}
