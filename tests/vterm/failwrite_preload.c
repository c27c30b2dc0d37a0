/* A disk that fails or holds one write, for a real program loaded with LD_PRELOAD.
   Failing: the Nth pwrite to a file (the terminal is no file here) fails with an errno of
   the test's choosing. FAILWRITE_AT=N picks the call (from 1), FAILWRITE_ERRNO the error
   number, and FAILWRITE_ONWARD=1 fails that call and every later one. Without FAILWRITE_AT
   nothing fails.
   Holding: HOLDWRITE_AT=N stops the program before its Nth write (write or pwrite) to a
   regular file other than standard output and standard error, until the test lets it go.
   HOLDWRITE_DIR names a folder holding two FIFOs: the program writes one byte into "held"
   when it stops there, then waits for one byte (or the writer's close) on "release". So the
   test acts while the program is known to be in the middle of its copy. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

typedef ssize_t (*pwritecall)(int, const void*, size_t, off_t);

typedef ssize_t (*writecall)(int, const void*, size_t);

static long filewrites;
static long heldwrites;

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

/* The held write: tells the test, then waits until it lets the program go on. */
static void hold(int fd) {
    long at = setting("HOLDWRITE_AT", 0);
    const char* dir = getenv("HOLDWRITE_DIR");
    if (at <= 0 || dir == NULL || fd <= 2) return;
    int saved = errno;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ++heldwrites != at) {
        errno = saved;
        return;
    }
    char path[4096];
    snprintf(path, sizeof path, "%s/held", dir);
    /* A signal the program catches may break into the waits: they go on all the same. */
    int h;
    while ((h = open(path, O_WRONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (h >= 0) {
        char one = 'h';
        while (write(h, &one, 1) < 0 && errno == EINTR) {
        }
        close(h);
    }
    snprintf(path, sizeof path, "%s/release", dir);
    int r;
    while ((r = open(path, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (r >= 0) {
        char one;
        while (read(r, &one, 1) < 0 && errno == EINTR) {
        }
        close(r);
    }
    errno = saved;
}

static ssize_t forward(const char* name, int fd, const void* buffer, size_t count, off_t at) {
    hold(fd);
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

ssize_t write(int fd, const void* buffer, size_t count) {
    hold(fd);
    void* found = dlsym(RTLD_NEXT, "write");
    writecall next;
    memcpy(&next, &found, sizeof next);
    if (found == NULL) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, buffer, count);
}
