// The whole copy of a document through either paragraph rule on the host drives, with the
// screen model in memory and a display that shows nothing; also writes the documents.
//   transform_bench make FILE BYTES SEED      a generated WORDSTAR document
//   transform_bench parno|stripno DIR IN OUT  the copy of DIR/IN as DIR/OUT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "run/session.h"
#include "copy/scanner.h"
#include "parno/description.h"
#include "platform/posix/drives.h"
#include "platform/sim/simmachine.h"
#include "stripno/description.h"
#include "tests/support/documents.h"

namespace {

class nulldisplay final : public display {
public:
    int present(const screenimage&, bool) override { return 0; }
    void restore(bool) override {}
};

int make(const char* file, long bytes, std::uint32_t seed) {
    std::ofstream out(file, std::ios::binary);
    out << wordstardocument(seed, benchmarkshape(bytes));
    return out ? 0 : 1;
}

int copy(const description& p, const char* dir, const char* in, const char* out) {
    nulldisplay screen;
    simclock clock;
    simkeyboard keys(clock);
    simspeaker sound;
    posixdrives disks(dir);
    session s(p, platformset{screen, keys, clock, sound, disks});
    try {
        s.files.openrecords(recordfile::document, text("A:") + in, doc::recordlength);
        s.files.openrecords(recordfile::copy, text("A:") + out, doc::recordlength);
        scandocument(s.copying, p.rule);
        s.files.closeall();
    } catch (const failure& f) {
        std::fprintf(stderr, "failure %d\n", f.code);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "make" && argc == 5) return make(argv[2], std::atol(argv[3]), std::atoi(argv[4]));
    if ((what == "parno" || what == "stripno") && argc == 5)
        return copy(what == "parno" ? parnodescription : stripnodescription, argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: transform_bench make FILE BYTES SEED | parno|stripno DIR IN OUT\n");
    return 2;
}
