// The floor of the interactive run's disk calls: the calls that parno makes for a copy when
// its records are written one by one, and no other work. The copy (the records the run
// makes) is read in 64 KB reads, and each 255-byte record costs one write: the 128-byte
// blocks the record covers, at their place in the file, the last block filled up with zero
// bytes. The file left is the copy, then zero bytes to the end of its last block,
// as the run leaves it.
//
//   recordwrites COPY OUT     (an OUT of - is standard output, which must be a file)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t record = 255;
constexpr std::size_t block = 128;
constexpr std::size_t readsize = 65536;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "recordwrites: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

// The next 64 KB of the copy read on after the held bytes.
void readon(int in, unsigned char* file, std::size_t& held, std::size_t room, bool& eof) {
    if (held + readsize > room) {
        errno = EFBIG;
        fail("the copy is longer than a run makes");
    }
    ssize_t r;
    do r = ::read(in, file + held, readsize); while (r < 0 && errno == EINTR);
    if (r < 0) fail("read");
    if (r == 0) eof = true;
    held += static_cast<std::size_t>(r);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: recordwrites COPY OUT\n");
        return 64;
    }
    int in = ::open(argv[1], O_RDONLY);
    if (in < 0) fail(argv[1]);
    int out = std::strcmp(argv[2], "-") == 0 ? 1 : ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) fail(argv[2]);
    // A run's copy ends before 8.4 MB, at its last record: held whole, zero bytes after it.
    constexpr std::size_t room = (9u << 20) + readsize + block;
    auto* file = static_cast<unsigned char*>(std::calloc(room, 1));
    if (file == nullptr) fail("memory");
    std::size_t held = 0;
    for (bool eof = false; !eof;) readon(in, file, held, room, eof);
    // Whole records only: a copy is always made of them.
    if (held % record != 0) {
        std::fprintf(stderr, "recordwrites: %s: not whole 255-byte records\n", argv[1]);
        return 1;
    }
    for (std::size_t start = 0; start < held; start += record) {
        std::size_t first = start / block, last = (start + record - 1) / block;
        std::size_t bytes = (last - first + 1) * block;
        auto at = static_cast<off_t>(first * block);
        for (std::size_t done = 0; done < bytes;) {
            ssize_t w = ::pwrite(out, file + first * block + done, bytes - done, at + static_cast<off_t>(done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) fail("write");
            done += static_cast<std::size_t>(w);
        }
    }
    return ::close(out) == 0 ? 0 : 1;
}
