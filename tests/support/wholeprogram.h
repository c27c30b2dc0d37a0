// A whole program run in-process on a simulated PC: the real sequence over simulated drives
// with fault injection, driven by a script of steps or by a responder that answers screens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "run/session.h"
#include "platform/sim/faultydrives.h"
#include "platform/sim/simdrives.h"
#include "platform/sim/simmachine.h"
#include "tests/support/screensnapshot.h"

// A display that also keeps every progress line row 10 has shown ("numbering paragraph"
// and the number), which no wait for a key ever sees.
class progressdisplay final : public display {
public:
    void present(const screenimage& image, bool now) override;
    void restore(bool keeppicture) override { keptpicture = keeppicture; }

    screenimage shown;
    std::vector<std::string> progress;
    bool keptpicture = false;
};

struct wholeprogram {
    explicit wholeprogram(const programinfo& p);
    wholeprogram(const wholeprogram&) = delete;
    wholeprogram& operator=(const wholeprogram&) = delete;

    // Runs the program to its end. A script that runs out while the program waits is a test
    // failure that shows the screen.
    int run();

    // Script steps, each played at a wait for a key with none queued. A step that types
    // nothing lets the next step play at the same wait.
    void shows(const std::string& t, int row = 0);  // the screen shows t (on row, if given)
    void type(const std::string& keys);  // "\0" and a scan code stand for a special key
    void answer(const std::string& t, const std::string& keys, int row = 0) {
        shows(t, row);
        type(keys);
    }
    void looks(const expectedscreen& e);  // the whole screen, text and attributes
    void step(std::function<void()> f) { keyboard.script.push_back(std::move(f)); }

    std::string screen() const;  // 25 rows of text

    simclock clock;
    progressdisplay display;
    simkeyboard keyboard{clock};
    simspeaker speaker;
    simdrives disks;
    faultydrives faulty{disks};
    session s;
    int status = -1;
    bool scriptranout = false;
};

// What a screen is, told by its fixed texts.
enum class screenkind {
    title, help, filename, drive, confirmation, startnumber, offer, defaultsdrive,
    defaultsextension, notfound, diskfull, toomanyfiles, writeprotected, notready, mediaerror,
    samefile, generic, completion, unknown
};
const char* screenkindname(screenkind k);
screenkind kindof(const screenimage& image);
bool iserrorscreen(screenkind k);

// Answers whatever the program shows, for runs whose path is not known beforehand: the title
// with a key, the name, the drive, the starting number, "n" to the defaults offer, an error
// screen with a key ("E" once more than maxerrors have been seen), the completion with a key.
struct responder {
    std::string name;           // typed at the file name question
    std::string drive = "A";    // typed at the drive question
    std::string start = "1";    // parno's starting number
    int maxwaits = 200;         // a run that waits more often than this fails
    int maxerrors = 3;

    std::vector<screenkind> seen;  // the kind of screen at every wait
    std::vector<screenimage> errors;  // the screen at every error screen's wait
    bool completed = false;     // the completion screen was answered
    int waits = 0;
};

// Makes the responder answer every wait of the program's run.
void respond(wholeprogram& m, responder& r);
