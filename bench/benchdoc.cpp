// The documents of the program benchmarks and the copies they must give: a WORDSTAR
// document of about a given size (the generator the tests use, in the benchmarks' shape), and either program's copy of a document as the
// in-process scanner and rule make it on the simulated machine.
//
//   benchdoc document OUT BYTES SEED
//   benchdoc parno IN OUT [first number]
//   benchdoc stripno IN OUT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/documents.h"
#include "tests/support/transform.h"

namespace {

bool readfile(const char* name, std::string& s) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    s.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writefile(const char* name, const std::string& s) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: benchdoc document OUT BYTES SEED | parno IN OUT [first] | stripno IN OUT\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    std::string what = argv[1];
    if (what == "document") {
        if (argc != 5) return usage();
        long bytes = std::atol(argv[3]);
        std::string d = wordstardocument(static_cast<std::uint32_t>(std::atol(argv[4])), benchmarkshape(bytes));
        return writefile(argv[2], d) ? 0 : 1;
    }
    std::string document;
    if (!readfile(argv[2], document)) {
        std::fprintf(stderr, "benchdoc: cannot read %s\n", argv[2]);
        return 1;
    }
    transformresult r;
    if (what == "parno")
        r = transform(numberingprogram(), document,
                      static_cast<int16>(argc > 4 ? std::atoi(argv[4]) : 1));
    else if (what == "stripno")
        r = transform(unnumberingprogram(), document);
    else
        return usage();
    return writefile(argv[3], r.copy) ? 0 : 1;
}
