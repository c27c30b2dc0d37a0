// The signals of both kinds of run, handled in one place. The interactive run notes a
// request to stop and ends through its own end, so that the terminal is given back; a run
// from the shell removes the copy in hand and then ends by the same signal. Either way a
// signal ignored when the program started (nohup, a shell's background job) stays ignored,
// and SIGXFSZ is ignored: a write past the file size limit fails with EFBIG, a full disk,
// instead of ending the program.
#pragma once

#include <csignal>

// Installs the handlers of SIGTERM, SIGHUP, SIGINT and the other signals whose default is
// to end the program (SIGQUIT, SIGUSR1 ...), which only note the request (and do not
// restart an interrupted wait). Called before the terminal is taken over, so that curses
// leaves these signals to the program.
void catchstopsignals();

// The first signal that asked the program to stop, or 0 when none has.
int stoppedbysignal();
// A key that stands for sig asks the program to stop as sig would.
void notestop(int sig);
// The signals catchstopsignals notes, as a set to hold back or wait for.
sigset_t stopsignalset();

// Every signal whose default ends the program and that a handler may catch (SIGHUP, SIGINT,
// SIGQUIT, SIGPIPE, SIGTERM, SIGUSR1 and the rest, the real-time ones too) goes to handler,
// run with SA_SIGINFO and SA_NODEFER; before[signal] keeps what each did before.
void guardendingsignals(void (*handler)(int, siginfo_t*, void*), struct sigaction* before);
