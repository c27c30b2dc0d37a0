// The replaced copies' last descriptors, closed by threads of their own: each is closed by the
// time the wait returns, however many came at once and however often the threads stop and
// start again, and at once where the process may open few files.
#include "platform/posix/lettinggo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

bool isopen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

std::vector<int> opened(int n) {
    std::vector<int> fds;
    for (int i = 0; i < n; ++i) {
        int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) break;
        fds.push_back(fd);
    }
    return fds;
}

TEST(LettingGo, EveryDescriptorIsClosedByTheWait) {
    lettinggo closer;
    for (int round : {1, 3, 200, 500}) {
        SCOPED_TRACE(round);
        std::vector<int> fds = opened(round);
        ASSERT_EQ(fds.size(), static_cast<std::size_t>(round));
        for (int fd : fds) closer.later(fd);
        closer.waitforall();
        for (int fd : fds) EXPECT_FALSE(isopen(fd)) << fd;
    }
    closer.later(-1);  // nothing to let go of
    closer.waitforall();
}

TEST(LettingGo, UnderFewFilesEachIsClosedAtOnce) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit few = before;
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<int> fds = opened(10);
    ASSERT_EQ(fds.size(), 10u);
    lettinggo closer;
    for (int fd : fds) {
        closer.later(fd);
        EXPECT_FALSE(isopen(fd)) << fd;
    }
    closer.waitforall();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
}

}  // namespace
