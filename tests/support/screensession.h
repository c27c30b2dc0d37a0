// A session of either program on the simulated machine, for the tests of the dialogs and
// screens: drives that hold nothing, and a script that snapshots the screen at each wait.
#pragma once

#include <string>
#include <vector>

#include "run/session.h"
#include "platform/drives.h"
#include "platform/sim/simmachine.h"

// Drives with no files on them: nothing here opens a file.
class emptydrives final : public drives {
public:
    int openexisting(const dosname&, bool, int&) override { return 53; }
    int create(const dosname&, int&) override { return 67; }
    int length(int, std::uint64_t&) override { return 72; }
    int readblocks(int, std::uint32_t, int, std::uint8_t*) override { return 72; }
    int writeblocks(int, std::uint32_t, int, const std::uint8_t*) override { return 72; }
    int close(int) override { return 0; }
    fileidentity identity(int) override { return {}; }
    int shorten(int, std::uint64_t) override { return 72; }
    bool holdalone(int) override { return true; }
};

struct screensession {
    explicit screensession(const programinfo& p);

    // At the next wait for a key with none queued: the screen is kept in shots, then the
    // keys are typed (characters; "\0" followed by a scan code types a special key).
    void atwait(const std::string& keys);
    // The tones logged since the start, from the first tone on.
    const std::vector<tonerecord>& tones() const { return speaker.tones; }

    simdisplay display;
    simclock clock;
    simkeyboard keys{clock};
    simspeaker speaker;
    emptydrives disks;
    session s;
    std::vector<screenimage> shots;
};

// The keys of a script: "\0" followed by a scan code stands for a special key.
void typekeys(simkeyboard& k, const std::string& keys);

// A special key: code 0 and the scan code, for typekeys and atwait.
inline std::string specialkey(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
