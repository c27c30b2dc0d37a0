#include "platform/windows/keyboard.h"

#include <windows.h>

#include <atomic>

#include "platform/windows/clock.h"
#include "platform/windows/keytable.h"

namespace {

// Set by the console's event handler, which runs on a thread of its own: the break keys
// typed (in order, up to a few), and a request to stop. The event wakes a wait for keys.
std::atomic<int> breaksc{0};      // Ctrl-C
std::atomic<int> breaksbreak{0};  // Ctrl-Break
std::atomic<bool> closing{false};
std::atomic<bool> restored{false};
HANDLE wakeevent = nullptr;

BOOL WINAPI onconsoleevent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        ++breaksc;
        break;
    case CTRL_BREAK_EVENT:
        ++breaksbreak;
        break;
    default:
        // The console is closing, or the user logging off: the program ends as SIGHUP ends
        // it on a terminal. The system ends the process when this returns, so the handler
        // waits a while for the program to give the console back and remove what it must.
        closing = true;
        if (wakeevent != nullptr) SetEvent(wakeevent);
        for (int i = 0; i < 400 && !restored; ++i) Sleep(10);
        return FALSE;
    }
    if (wakeevent != nullptr) SetEvent(wakeevent);
    return TRUE;
}

}  // namespace

void windowskeyboard::stopped() { restored = true; }

bool windowskeyboard::start() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (in == INVALID_HANDLE_VALUE || in == nullptr || !GetConsoleMode(in, &mode)) return false;
    if (wakeevent == nullptr) wakeevent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    SetConsoleCtrlHandler(onconsoleevent, TRUE);
    // No line editing, no echo, Ctrl-C as a key, no selection with the mouse that would halt
    // the output; the window's changes of size come as records.
    SetConsoleMode(in, ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT);
    input = in;
    savedmode = mode;
    started = true;
    return true;
}

void windowskeyboard::restore() {
    if (!started) return;
    started = false;
    SetConsoleMode(input, savedmode);
    SetConsoleCtrlHandler(onconsoleevent, FALSE);
}

void windowskeyboard::readwaiting() {
    for (int n = breaksc.exchange(0); n > 0; --n) queue.push_back(pckey{3, 0, false});
    for (int n = breaksbreak.exchange(0); n > 0; --n) queue.push_back(pckey{0, 0, true});
    if (!started) return;
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input, &waiting) || waiting == 0) return;
        INPUT_RECORD records[64];
        DWORD got = 0;
        if (!ReadConsoleInputW(input, records, 64, &got) || got == 0) return;
        for (DWORD i = 0; i < got; ++i) {
            const INPUT_RECORD& r = records[i];
            if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                screen.resized();
                continue;
            }
            if (r.EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
            consolekey c;
            c.down = k.bKeyDown != 0;
            c.virtualkey = k.wVirtualKeyCode;
            c.scancode = k.wVirtualScanCode;
            c.character = static_cast<char16_t>(k.uChar.UnicodeChar);
            c.state = k.dwControlKeyState;
            pckey key;
            if (!pckeyof(c, key)) continue;
            for (int n = c.down && k.wRepeatCount > 1 ? k.wRepeatCount : 1; n > 0; --n)
                queue.push_back(key);
        }
    }
}

void windowskeyboard::idle(std::int64_t deadline) {
    if (!queue.empty() || closing) return;
    std::int64_t left = deadline - windowsnanoseconds();
    if (left <= 0) return;
    DWORD ms = static_cast<DWORD>(left / 1000000 + 1);
    HANDLE waits[2] = {input, wakeevent};
    WaitForMultipleObjects(started ? 2 : 1, started ? waits : waits + 1, FALSE, ms);
}

bool windowskeyboard::stoprequested() { return closing; }
