/*
 * Ties a session to simulated devices and scripts its keys: each queued step saves the screen
 * before typing, so a shot shows the question and not its answer.
 */
#include "tests/support/screensession.h"

screensession::screensession(const programinfo& p)
    : s(p, platformset{display, keys, clock, speaker, disks}) {
    setupconsole(s.con);
    keys.describe = [this] { return screentext(s.con.image); };
}

void screensession::atwait(const std::string& typed) {
    keys.script.push_back([this, typed] {
        shots.push_back(s.con.image);
        typekeys(keys, typed);
    });
}

void typekeys(simkeyboard& k, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '\0' && i + 1 < keys.size()) {
            k.special(static_cast<std::uint8_t>(keys[i + 1]));
            // The scan code was used with the zero, so it is skipped.
            ++i;
        } else {
            k.type(std::string(1, keys[i]));
        }
    }
}
