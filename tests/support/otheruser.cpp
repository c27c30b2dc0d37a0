/*
 * Copies a program into a temporary folder with mode 0755 on both, and remembers the copy by the
 * program's path, so a later call with the same path returns it without copying again.
 */
#include "tests/support/otheruser.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// An empty dir means no folder was made, so nothing is removed; a failed removal is ignored
// instead of throwing from the destructor.
struct sharedfolder {
    fs::path dir;
    std::map<std::string, std::string> copies;
    ~sharedfolder() {
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
    }
};

}  // namespace

const std::string& forotherusers(const std::string& program) {
    static sharedfolder folder;
    auto found = folder.copies.find(program);
    if (found != folder.copies.end()) return found->second;
    if (folder.dir.empty()) {
        const char* t = std::getenv("TMPDIR");
        std::string pattern = std::string(t != nullptr && *t != 0 ? t : "/tmp") + "/programs.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder.dir = pattern;
        ::chmod(pattern.c_str(), 0755);
    }
    fs::path copy = folder.dir / fs::path(program).filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    ::chmod(copy.c_str(), 0755);
    // Recorded only after the copy succeeded, so a call that threw is tried afresh next time.
    return folder.copies[program] = copy.string();
}
