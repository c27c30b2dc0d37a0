// The one simulated PC every test builds on: display, keyboard, clock, speaker and drives of
// the simulated machine, the drives seen through a wrapper that can fail a chosen disk
// operation, and a session of a program over them, driven by a script of steps that plays
// at each wait for a key with none queued.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/keycodes.h"
#include "run/session.h"
#include "platform/sim/faultydrives.h"
#include "platform/sim/simdrives.h"
#include "platform/sim/simmachine.h"
#include "tests/support/screensnapshot.h"

// A display that keeps the last picture and every progress line row 10 has shown
// ("numbering paragraph" and the number), which no wait for a key ever sees.
class progressdisplay final : public display {
public:
    int present(const screenimage& image, bool now) override;
    void restore(bool keeppicture) override { keptpicture = keeppicture; }

    screenimage shown;
    std::vector<std::string> progress;
    bool keptpicture = false;
    std::function<void(const screenimage&)> watch;  // shown every picture, when set
};

struct simpc {
    // The console is set up at once, so that a single screen or dialog can be run alone.
    explicit simpc(const description& p);
    // The same over drives of the test's own (the host's, say), with a record limit.
    simpc(const description& p, drives& d, std::uint64_t limit = recordlimit);
    simpc(const simpc&) = delete;
    simpc& operator=(const simpc&) = delete;

    // Runs the whole program to its end and returns its status. A script that runs out while
    // the program waits is a test failure that shows the screen.
    int run();
    // Runs the whole program with one step for each wait: the screen kept in shots, then the
    // step's keys typed.
    int run(const std::vector<std::string>& steps);
    // The screen on which the last step was typed.
    const screenimage& last() const { return shots.back(); }

    // Script steps, each played at a wait for a key with none queued. A step that types
    // nothing lets the next step play at the same wait.
    void shows(const std::string& t, int row = 0);  // the screen shows t (on row, if given)
    void type(const std::string& keys);  // "\0" and a scan code stand for a special key
    void answer(const std::string& t, const std::string& keys, int row = 0) {
        shows(t, row);
        type(keys);
    }
    void looks(const expectedscreen& e);  // the whole screen, text and attributes
    // The screen is kept in shots, then the keys are typed.
    void atwait(const std::string& keys);
    void step(std::function<void()> f) { keyboard.script.push_back(std::move(f)); }

    std::string screen() const;  // 25 rows of text
    // The tones logged since the start, from the first tone on.
    const std::vector<tonerecord>& tones() const { return speaker.tones; }

    simclock clock;
    progressdisplay display;
    simkeyboard keyboard{clock};
    simspeaker speaker;
    simdrives disks;
    faultydrives faults{disks};
    session s;
    std::vector<screenimage> shots;
    int status = -1;
    bool scriptranout = false;
};

// The keys of a script: "\0" followed by a scan code stands for a special key.
void typekeys(simkeyboard& k, const std::string& keys);

// The steps of a whole run for simpc::run: the title, the name, the drive keys when the
// name has no drive (with the confirmation when it needs one), parno's starting number 1,
// the defaults offer ("y" and the defaults dialog's keys, else "n"), and "e" for the
// screen that ends the run, the completion or a failure.
std::vector<std::string> runsteps(bool parno, const std::string& name, const std::string& drivekeys = "",
                                  const std::vector<std::string>& defaults = {});

// A special key: code 0 and the scan code, for typekeys and the script steps.
inline std::string specialkey(int code) { return std::string{'\0', static_cast<char>(code)}; }
