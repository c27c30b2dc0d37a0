/*
 * Runs a program session over simulated devices, driven by steps the keyboard plays at its waits.
 * Checks, keystrokes and kept pictures are all queued through step, so they act in queue order
 * during the run and not when they are called. The steps hold a pointer to this object, which must
 * outlive them.
 */
#include "tests/support/simpc.h"

#include "program/sequence.h"

int progressdisplay::present(const screenimage& image, bool) {
    shown = image;
    if (watch) watch(image);
    std::string row = rowtext(image, 10);
    // Only a row equal to the one kept last is dropped: pictures showing paragraphs 1, 1, 2 leave
    // two entries.
    if (row.find("paragraph") != std::string::npos && (progress.empty() || progress.back() != row))
        progress.push_back(row);
    return 0;
}

simpc::simpc(const description& p) : s(p, platformset{display, keyboard, clock, speaker, faults}) {
    setupconsole(s.con);
    keyboard.describe = [this] { return screen(); };
}

simpc::simpc(const description& p, drives& d, std::uint64_t limit)
    : s(p, platformset{display, keyboard, clock, speaker, d}, limit) {
    setupconsole(s.con);
    keyboard.describe = [this] { return screen(); };
}

int simpc::run(const std::vector<std::string>& steps) {
    for (const std::string& keys : steps) atwait(keys);
    return run();
}

int simpc::run() {
    try {
        status = runprogram(s);
    } catch (const scriptended& e) {
        // Status keeps its earlier value here, -1 on a first run.
        scriptranout = true;
        ADD_FAILURE() << "the program waits for a key and the script has no step left; the screen:\n"
                      << e.screen;
    }
    return status;
}

std::string simpc::screen() const { return screentext(s.con.image()); }

void simpc::shows(const std::string& t, int row) {
    step([this, t, row] {
        std::string where = row > 0 ? rowtext(s.con.image(), row) : screen();
        EXPECT_NE(where.find(t), std::string::npos)
            << "expected \"" << t << "\"" << (row > 0 ? " on row " + std::to_string(row) : "")
            << "; the screen:\n"
            << screen();
    });
}

void simpc::type(const std::string& keys) {
    step([this, keys] { typekeys(keyboard, keys); });
}

void simpc::looks(const expectedscreen& e) {
    step([this, e] { EXPECT_TRUE(samescreen(s.con.image(), e)); });
}

void simpc::atwait(const std::string& keys) {
    step([this, keys] {
        // Kept before typing, so the picture is the screen these keys answer.
        shots.push_back(s.con.image());
        typekeys(keyboard, keys);
    });
}

void typekeys(simkeyboard& k, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A zero byte and the byte after it make one key, hence the extra step of i. A zero byte
        // at the very end has no code after it and is typed as a plain character.
        if (keys[i] == '\0' && i + 1 < keys.size()) {
            k.special(static_cast<std::uint8_t>(keys[i + 1]));
            ++i;
        } else {
            k.type(std::string(1, keys[i]));
        }
    }
}

std::vector<std::string> runsteps(bool parno, const std::string& name, const std::string& drivekeys,
                                  const std::vector<std::string>& defaults) {
    // For parno with "A:X.DOC" and nothing else given, the steps are a blank, the name with a
    // return, "1\r", "n" and "e".
    std::vector<std::string> steps = {" ", name + "\r"};
    if (!drivekeys.empty()) steps.push_back(drivekeys);
    if (parno) steps.push_back("1\r");
    if (defaults.empty()) {
        steps.push_back("n");
    } else {
        steps.push_back("y");
        steps.insert(steps.end(), defaults.begin(), defaults.end());
    }
    steps.push_back("e");
    return steps;
}
