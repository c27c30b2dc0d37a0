/* A disk call held where the test wants it, for a real program loaded with LD_PRELOAD: the
   Nth call of a kind on a regular file other than standard input, output and error waits
   until the test lets it go. HOLDCALL names the kind ("pread", "pwrite", or "write" for
   write and pwrite alike), HOLDCALL_AT=N the call (from 1) and HOLDCALL_FIFO a FIFO the
   test made: the held call opens it for reading, which the test sees as its own opening
   for writing going through, and goes on when the test closes its end. Without HOLDCALL_AT
   nothing waits. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long counted;

/* Waits for the test when this call on fd is the one to hold. */
static void holdif(const char* call, int fd) {
    int saved = errno;
    const char* which = getenv("HOLDCALL");
    const char* at = getenv("HOLDCALL_AT");
    const char* fifo = getenv("HOLDCALL_FIFO");
    struct stat st;
    int kind = which != NULL && (strcmp(which, call) == 0 ||
                                 (strcmp(which, "write") == 0 && strcmp(call, "pwrite") == 0));
    if (!kind || at == NULL || fifo == NULL || fd <= 2 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = saved;
        return;
    }
    if (++counted == strtol(at, NULL, 10)) {
        int in;
        do {
            in = open(fifo, O_RDONLY | O_CLOEXEC);
        } while (in < 0 && errno == EINTR);
        if (in >= 0) {
            char c;
            errno = 0;
            /* A signal the test sends meanwhile breaks the read off: the wait goes on. */
            while (read(in, &c, 1) != 0 && (errno == EINTR || errno == 0)) errno = 0;
            close(in);
        }
    }
    errno = saved;
}

static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

typedef ssize_t (*writecall)(int, const void*, size_t, off_t);
typedef ssize_t (*plainwrite)(int, const void*, size_t);
typedef ssize_t (*readcall)(int, void*, size_t, off_t);

/* The object pointer becomes a function pointer as POSIX allows, by its bytes. */
#define FORWARD(type, name, hold, fd, buffer, count, at)  \
    do {                                                  \
        void* found = next(name);                         \
        type call;                                        \
        if (found == NULL) {                              \
            errno = ENOSYS;                               \
            return -1;                                    \
        }                                                 \
        memcpy(&call, &found, sizeof call);               \
        holdif(hold, fd);                                 \
        return call(fd, buffer, count, at);               \
    } while (0)

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t at) {
    FORWARD(writecall, "pwrite", "pwrite", fd, buffer, count, at);
}
ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t at) {
    FORWARD(writecall, "pwrite64", "pwrite", fd, buffer, count, at);
}
ssize_t pread(int fd, void* buffer, size_t count, off_t at) {
    FORWARD(readcall, "pread", "pread", fd, buffer, count, at);
}
ssize_t pread64(int fd, void* buffer, size_t count, off64_t at) {
    FORWARD(readcall, "pread64", "pread", fd, buffer, count, at);
}
ssize_t write(int fd, const void* buffer, size_t count) {
    void* found = next("write");
    plainwrite call;
    if (found == NULL) {
        errno = ENOSYS;
        return -1;
    }
    memcpy(&call, &found, sizeof call);
    holdif("write", fd);
    return call(fd, buffer, count);
}
