#include "platform/windows/display.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/windows/cells.h"
#include "platform/windows/clock.h"

namespace {

// Drawings without a wait after them come at most this often, so that a long document's
// progress line costs little.
constexpr std::int64_t drawinterval = 33000000;

// The console's buffer before the program, for a crash to give back: set once at the start.
HANDLE crashoriginal = nullptr;

LONG WINAPI givebackonacrash(EXCEPTION_POINTERS*) {
    if (crashoriginal != nullptr) SetConsoleActiveScreenBuffer(crashoriginal);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void armconsolerestore(windowsdisplay&) { SetUnhandledExceptionFilter(givebackonacrash); }

bool windowsdisplay::start() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (out == INVALID_HANDLE_VALUE || out == nullptr || !GetConsoleScreenBufferInfo(out, &info))
        return false;
    HANDLE own = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (own == INVALID_HANDLE_VALUE) return false;
    // The window shrinks first, then the buffer takes 80x25; a console that keeps its window
    // larger (or cannot make it so small) gets a buffer of the window's size instead.
    SMALL_RECT window{0, 0, screencolumns - 1, screenrows - 1};
    SetConsoleWindowInfo(own, TRUE, &window);
    SetConsoleScreenBufferSize(own, COORD{screencolumns, screenrows});
    SetConsoleWindowInfo(own, TRUE, &window);
    if (!SetConsoleActiveScreenBuffer(own)) {
        CloseHandle(own);
        return false;
    }
    original = out;
    buffer = own;
    crashoriginal = out;
    started = true;
    place();
    return true;
}

void windowsdisplay::place() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(buffer, &info)) return;
    int width = info.srWindow.Right - info.srWindow.Left + 1;
    int height = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (info.dwSize.X < screencolumns || info.dwSize.Y < screenrows) {
        SHORT x = std::max<SHORT>(info.dwSize.X, screencolumns);
        SHORT y = std::max<SHORT>(info.dwSize.Y, screenrows);
        SetConsoleScreenBufferSize(buffer, COORD{x, y});
    }
    left = info.srWindow.Left + std::max(0, (width - screencolumns) / 2);
    top = info.srWindow.Top + std::max(0, (height - screenrows) / 2);
    full = true;
}

void windowsdisplay::resized() {
    if (!started) return;
    // The cells around the screen are blanked, then the screen drawn again in its new place.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(buffer, &info)) {
        DWORD n = 0;
        DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        FillConsoleOutputCharacterW(buffer, L' ', cells, COORD{0, 0}, &n);
        FillConsoleOutputAttribute(buffer, 7, cells, COORD{0, 0}, &n);
    }
    place();
    draw(true);
}

int windowsdisplay::present(const screenimage& image, bool now) {
    if (!started) return 0;
    wanted = image;
    pending = true;
    std::int64_t t = windowsnanoseconds();
    if (!now && t - lastdraw < drawinterval) return 0;
    lastdraw = t;
    draw(full);
    return 0;
}

void windowsdisplay::draw(bool all) {
    // The rows that differ from what the console shows, written as one block.
    int first = -1;
    int last = -1;
    for (int r = 0; r < screenrows; ++r) {
        bool same = !all;
        for (int c = 0; same && c < screencolumns; ++c)
            same = wanted.cells[r][c].ch == drawn.cells[r][c].ch &&
                   wanted.cells[r][c].attr == drawn.cells[r][c].attr;
        if (same) continue;
        if (first < 0) first = r;
        last = r;
    }
    if (first >= 0) {
        CHAR_INFO cells[screenrows * screencolumns];
        for (int r = first; r <= last; ++r) {
            for (int c = 0; c < screencolumns; ++c) {
                consolecell k = consolecellof(wanted.cells[r][c]);
                CHAR_INFO& out = cells[(r - first) * screencolumns + c];
                out.Char.UnicodeChar = static_cast<WCHAR>(k.glyph);
                out.Attributes = k.attributes;
            }
        }
        SMALL_RECT area{static_cast<SHORT>(left), static_cast<SHORT>(top + first),
                        static_cast<SHORT>(left + screencolumns - 1), static_cast<SHORT>(top + last)};
        WriteConsoleOutputW(buffer, cells, COORD{screencolumns, static_cast<SHORT>(last - first + 1)},
                            COORD{0, 0}, &area);
    }
    int height = cursorpercent(wanted.shape);
    int visible = wanted.cursorshown ? 1 : 0;
    if (visible != cursorstate || height != cursorheight) {
        CONSOLE_CURSOR_INFO ci{static_cast<DWORD>(height), visible != 0};
        SetConsoleCursorInfo(buffer, &ci);
        cursorstate = visible;
        cursorheight = height;
    }
    if (wanted.cursorshown || all)
        SetConsoleCursorPosition(buffer, COORD{static_cast<SHORT>(left + wanted.column - 1),
                                               static_cast<SHORT>(top + wanted.row - 1)});
    drawn = wanted;
    full = false;
    pending = false;
}

void windowsdisplay::restore(bool keeppicture) {
    if (!started) return;
    started = false;
    if (pending) {
        started = true;
        draw(full);
        started = false;
    }
    SetConsoleActiveScreenBuffer(original);
    crashoriginal = nullptr;
    CloseHandle(buffer);
    buffer = nullptr;
    if (!keeppicture) return;
    // The last picture stays in sight: written into the console's own buffer as its text.
    std::wstring text;
    for (int r = 0; r < screenrows; ++r) {
        std::wstring row;
        for (int c = 0; c < screencolumns; ++c)
            row += static_cast<wchar_t>(consolecellof(drawn.cells[r][c]).glyph);
        row.erase(row.find_last_not_of(L' ') + 1);
        text += row + L"\r\n";
    }
    DWORD n = 0;
    WriteConsoleW(original, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
}
