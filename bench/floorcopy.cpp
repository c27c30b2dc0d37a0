// The floor that batch parno and stripno are measured against: a plain one-pass copy of a
// WORDSTAR document written by hand for speed alone. 64 KB reads; one vector pass finds the
// line ends (10 and 138) and the end mark (26 or 0) together; at each line end the paragraph
// test (five blanks and a character that is neither blank nor 10 nor 13); each unchanged run
// copied once into a 64 KB buffer written whole; the number's text counted up in place.
// It copies up to and including the end mark and stops there: none of the records, the
// six-blank list, the wrap at 32767 or the failures that the programs keep.
//
//   floorcopy number IN OUT [first]    the numbering edit
//   floorcopy strip IN OUT             the removal of the numbers
// An IN or OUT of - is standard input or output.
#include <fcntl.h>
#include <immintrin.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t block = 65536;
constexpr std::size_t lookahead = 18;  // as the programs: the old number and what follows
constexpr std::size_t pad = 64;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "floorcopy: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

class output {
public:
    explicit output(int to) : fd(to) {}
    void put(const char* p, std::size_t n) {
        while (n > 0) {
            std::size_t c = n < block - used ? n : block - used;
            std::memcpy(buf + used, p, c);
            used += c;
            p += c;
            n -= c;
            if (used == block) flush();
        }
    }
    void flush() {
        for (std::size_t done = 0; done < used;) {
            ssize_t w = ::write(fd, buf + done, used - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) fail("write");
            done += static_cast<std::size_t>(w);
        }
        used = 0;
    }

private:
    int fd;
    std::size_t used = 0;
    char buf[block];
};

// The next paragraph's number and the period and two blanks after it, counted up in place.
class counter {
public:
    explicit counter(long first) {
        std::string s = std::to_string(first);
        len = s.size();
        std::memcpy(digits + sizeof digits - 3 - len, s.data(), len);
        std::memcpy(digits + sizeof digits - 3, ".  ", 3);
    }
    const char* data() const { return digits + sizeof digits - 3 - len; }
    std::size_t size() const { return len + 3; }
    void next() {
        char* d = digits + sizeof digits - 4;
        while (*d == '9') *d-- = '0';
        if (d < digits + sizeof digits - 3 - len) {
            *d = '1';
            ++len;
        } else {
            ++*d;
        }
    }

private:
    char digits[24] = {};
    std::size_t len = 0;
};

bool isdigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The characters an old number takes after the five blanks: its digits (1 to 10), its
// period (46 or 174) and the two after it; 0 when there is none.
std::size_t oldnumber(const unsigned char* p) {
    std::size_t d = 0;
    while (d <= 10 && isdigit(p[d])) ++d;
    if (d == 0 || d > 10) return 0;
    return p[d] == '.' || p[d] == 174 ? d + 3 : 0;
}

__attribute__((target("avx2"), always_inline)) inline unsigned stops32(const unsigned char* p) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i hit = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(10)),
                        _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(138)))),
        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(26)),
                        _mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
    return static_cast<unsigned>(_mm256_movemask_epi8(hit));
}


// The copy from in to out; the search and the tests in one function built for AVX2.
__attribute__((target("avx2"))) void copy(int in, output& out, counter& number, bool numbering) {
    static unsigned char data[lookahead + 1 + block + pad];
    std::size_t len = 0;   // held in data
    std::size_t from = 0;  // the start of the run not yet copied
    std::size_t scan = 0;  // where the search goes on
    bool eof = false;
    for (;;) {
        // Keep what is not yet copied (at most a line end and its lookahead), read on.
        std::memmove(data, data + from, len - from);
        len -= from;
        scan -= from;
        from = 0;
        if (!eof) {
            ssize_t r;
            do r = ::read(in, data + len, block); while (r < 0 && errno == EINTR);
            if (r < 0) fail("read");
            if (r == 0) eof = true;
            len += static_cast<std::size_t>(r);
        }
        std::memset(data + len, 'x', pad);
        bool ended = false, refill = false;
        while (scan < len && !refill && !ended) {
            unsigned m = stops32(data + scan);
            if (len - scan < 32) m &= (1u << (len - scan)) - 1;
            for (; m != 0; m &= m - 1) {
                std::size_t at = scan + static_cast<std::size_t>(__builtin_ctz(m));
                const unsigned char* p = data + at + 1;
                unsigned char c = data[at];
                // Most line ends have text after them: done with at once.
                if (p[0] != ' ' && at + 1 < len && (c == 10 || c == 138)) continue;
                if (at < from) continue;  // inside an old number just cut
                if (c == 26 || c == 0) {
                    out.put(reinterpret_cast<char*>(data + from), at + 1 - from);
                    ended = true;
                    break;
                }
                if (!eof && len - at - 1 < lookahead) {
                    out.put(reinterpret_cast<char*>(data + from), at - from);
                    from = scan = at;
                    refill = true;
                    break;
                }
                if (std::memcmp(p, "     ", 5) != 0 || p[5] == ' ' || p[5] == 10 || p[5] == 13) continue;
                out.put(reinterpret_cast<char*>(data + from), at + 6 - from);
                from = at + 6 + oldnumber(p + 5);
                if (numbering) {
                    out.put(number.data(), number.size());
                    number.next();
                }
            }
            if (!refill && !ended) scan += 32;
        }
        if (ended || (eof && !refill)) {
            if (!ended) out.put(reinterpret_cast<char*>(data + from), len - from);
            break;
        }
        if (!refill) {
            out.put(reinterpret_cast<char*>(data + from), len - from);
            from = scan = len;
        }
    }
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "number") != 0 && std::strcmp(argv[1], "strip") != 0)) {
        std::fprintf(stderr, "usage: floorcopy number IN OUT [first] | floorcopy strip IN OUT\n");
        return 64;
    }
    if (!__builtin_cpu_supports("avx2")) {
        std::fprintf(stderr, "floorcopy: the processor has no AVX2\n");
        return 69;
    }
    const bool instd = std::strcmp(argv[2], "-") == 0, outstd = std::strcmp(argv[3], "-") == 0;
    int in = instd ? 0 : ::open(argv[2], O_RDONLY);
    if (in < 0) fail(argv[2]);
    int outfd = outstd ? 1 : ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outfd < 0) fail(argv[3]);
    static output out(outfd);
    counter number(argc > 4 ? std::atol(argv[4]) : 1);
    copy(in, out, number, argv[1][0] == 'n');
    return ::close(outfd) == 0 ? 0 : 1;
}
