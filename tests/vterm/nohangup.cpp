// Starts a program with SIGHUP held back, as under a parent that blocks it: the program
// then learns of a lost terminal only from the terminal itself.
#include <unistd.h>

#include <csignal>

int main(int argc, char** argv) {
    if (argc < 2) return 127;
    sigset_t hup;
    sigemptyset(&hup);
    sigaddset(&hup, SIGHUP);
    sigprocmask(SIG_BLOCK, &hup, nullptr);
    execv(argv[1], argv + 1);
    return 127;
}
