/*
 * Queues captures and keystrokes as steps on a simulated machine, plays them in one run and
 * returns the text gathered. No step plays before the final run call, so the order of queuing
 * decides which screen each capture sees.
 */
#include "tests/support/screencaptures.h"

#include <fstream>
#include <iterator>

#include "platform/cp437.h"
#include "tests/support/simpc.h"

namespace {

}  // namespace

std::string framedscreen(const screenimage& image) {
    const std::string edge = "+" + std::string(80, '-') + "+\n";
    std::string out = edge;
    for (int row = 1; row <= 25; ++row) {
        out += "|";
        // The cast keeps codes above 127 from turning negative where char is signed.
        for (char c : rowtext(image, row)) appendutf8(out, cp437unicode(static_cast<std::uint8_t>(c)));
        out += "|\n";
    }
    return out + edge;
}

std::string runcaptures(const description& p) {
    std::ifstream in(std::string(PARNO_SOURCE_DIR) + "/samples/LETTER.DOC", std::ios::binary);
    std::string letter{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    simpc m(p);
    m.disks.put("LETTER.DOC", letter);
    std::string out;
    auto capture = [&](const std::string& what) {
        // The label is copied because the step plays after capture has returned.
        m.step([&m, &out, what] { out += what + ":\n" + framedscreen(m.s.con.image()); });
    };
    capture("The title screen");
    m.type("x");
    m.type("letter.doc");  // at the file name question, shown at its next wait
    capture("A question");
    m.type("\r");
    m.type("a");  // the drive question
    // A step for a question that is not asked would answer the next one instead.
    if (p.numbering) m.type("1\r");
    m.type("n");
    capture("The completion screen");
    m.type("x");
    m.run();
    return out;
}
