/* A disk that fails one write, for a real program loaded with LD_PRELOAD: the Nth pwrite
   to a file (the terminal is no file here) fails with an errno of the test's choosing.
   FAILWRITE_AT=N picks the call (from 1), FAILWRITE_ERRNO the error number, and
   FAILWRITE_ONWARD=1 fails that call and every later one. Without FAILWRITE_AT nothing
   fails. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

typedef ssize_t (*pwritecall)(int, const void*, size_t, off_t);

static long filewrites;

static long setting(const char* name, long otherwise) {
    const char* v = getenv(name);
    return v == NULL || *v == 0 ? otherwise : strtol(v, NULL, 10);
}

/* The error this call is to fail with, or 0. */
static int failure(int fd) {
    int saved = errno;
    int terminal = isatty(fd);
    errno = saved;
    if (terminal) return 0;
    long at = setting("FAILWRITE_AT", 0);
    long n = ++filewrites;
    if (at <= 0 || n < at || (n > at && !setting("FAILWRITE_ONWARD", 0))) return 0;
    return (int)setting("FAILWRITE_ERRNO", EIO);
}

static ssize_t forward(const char* name, int fd, const void* buffer, size_t count, off_t at) {
    int e = failure(fd);
    if (e != 0) {
        errno = e;
        return -1;
    }
    /* The object pointer becomes a function pointer as POSIX allows, by its bytes. */
    void* found = dlsym(RTLD_NEXT, name);
    pwritecall next;
    memcpy(&next, &found, sizeof next);
    if (found == NULL) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, buffer, count, at);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t at) {
    return forward("pwrite", fd, buffer, count, at);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t at) {
    return forward("pwrite64", fd, buffer, count, at);
}
