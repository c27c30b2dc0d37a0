#include "tests/support/heldcall.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/hostfile.h"

namespace {

using steadyclock = std::chrono::steady_clock;

std::string temporaryfolder() {
    const char* t = std::getenv("TMPDIR");
    std::string pattern = std::string(t != nullptr && *t != 0 ? t : "/tmp") + "/heldcall.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

heldcall::heldcall(const std::string& k, int n) : dir(temporaryfolder()), kind(k), nth(n) {
    if (::mkfifo((dir + "/hold").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

heldcall::~heldcall() {
    letgo();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::vector<std::string> heldcall::environment(const std::string& preload) const {
    // A program built with the sanitizers takes a library loaded before their runtime only
    // when told so; the leaks of a run stopped in the middle are not what it tests.
    return {"LD_PRELOAD=" + preload, "HOLDCALL=" + kind, "HOLDCALL_AT=" + std::to_string(nth),
            "HOLDCALL_FIFO=" + dir + "/hold", "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};
}

bool heldcall::held() {
    // The held call opens the FIFO for reading: only then does this opening go through.
    if (end < 0) end = ::open((dir + "/hold").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return end >= 0;
}

bool heldcall::waitheld(const std::function<bool()>& ended, int milliseconds) {
    auto until = steadyclock::now() + std::chrono::milliseconds(milliseconds);
    while (!held()) {
        if (steadyclock::now() >= until || (ended && ended())) return false;
        ::poll(nullptr, 0, 2);
    }
    return true;
}

void heldcall::letgo() {
    if (end >= 0) ::close(end);
    end = -1;
}

std::string heldcall::put(const std::string& name, const std::string& bytes) const {
    writefile(dir + "/" + name, bytes);
    return dir + "/" + name;
}
