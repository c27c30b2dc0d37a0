// The terminal given back by a program that dies of a crash signal (SIGSEGV, SIGABRT ...):
// the modes saved before curses took the terminal and its way out of the full screen.
#pragma once

// Saves the terminal's modes as they are now, before curses changes them.
void savemodes();

// From now on a crash signal restores the saved modes, leaves the full screen with the
// terminal's own texts and shows the cursor, then ends the program by the same signal, so
// that its status and core dump tell what happened. Called once curses has the terminal;
// also sends after them the bytes of also (such as the request that gives the window back
// its size), when given.
void armcrashrestore(const char* also = nullptr);

// The terminal has been given back in the ordinary way: a crash no longer touches it.
void disarmcrashrestore();

// Gives the terminal back as a crash signal would, when it is still armed, and returns:
// for a program that must end at once. Async-signal-safe; allocates nothing.
void givebackterminal();
