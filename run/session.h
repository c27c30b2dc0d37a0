// One program run: the platform it runs on, the console and record files, the run state,
// and the description of the program (parno or stripno) that the shared code reads.
#pragma once

#include "base/failuresites.h"
#include "base/text.h"
#include "console/console.h"
#include "copy/copycontext.h"
#include "copy/writeout.h"
#include "records/recordfiles.h"
#include "screens/dialog.h"
#include "screens/progress.h"
#include "screens/screentexts.h"

// One run from the file name question to the completion screen: the names the dialogs
// settle, the rule's counters and the scanning state.
struct runstate : runnames, copycounts {
    scanstate scan;
};

// What tells the twins apart: their texts, failure site numbers and a few flags. Each
// program has one constant description; the shared code reads it.
struct description {
    const char* name;  // "parno" or "stripno"
    bool numbering;    // parno
    sitetable sites;
    // The failure handler's screens: parno names the document on its not-found screen,
    // stripno writes "FILE NOT FOUND"; their not-ready screens stand on different rows.
    struct handlerlook {
        bool notfoundnamesfile;
        int notreadyrows[7];
        bool notreadylastlineend;
    } handler;
    paragraphrule rule;  // numberparagraph or unnumberparagraph
    const screentexts* screens;  // title, help pages, dialogs and completion screen
};

struct platformset {
    display& screen;
    keyboard& keys;
    timesource& time;
    speaker& sound;
    drives& disks;
};

struct session;

// The interactive failure route: the failure handler and its screens (run/handler).
class handlerroute final : public failureroute {
public:
    explicit handlerroute(session& s) : owner(s) {}
    // Returns for a retry; ends the program or restarts the run by throwing.
    void fail(int code, int site) override;

private:
    session& owner;
};

struct session {
    // limit: the record files' byte position limit (lower only in tests).
    session(const description& p, const platformset& ps, std::uint64_t limit = recordlimit)
        : info(p), con(ps.screen, ps.keys, ps.time, ps.sound), disks(ps.disks), files(ps.disks, limit),
          writer(files), route(*this), progress(con), copying{files, writer, run.scan, run, p.sites, route, &progress},
          dialogs{con, route, p.sites, *p.screens, run, run} {}
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    const description& info;
    console con;
    drives& disks;
    recordfiles files;
    copywriter writer;  // the copy's records, each on the disk when written
    runstate run;
    bool endedbybreak = false;  // "*Break": the last screen is left visible
    bool completed = false;     // the end came from the completion screen's key
    bool copywhole = false;     // the run's copy is made and about to be shown complete
    handlerroute route;
    consoleprogress progress;
    copycontext copying;  // the copy of the run's document, failures going to the handler
    dialog dialogs;       // the dialogs and screens of the run
};

// The exit statuses of the interactive programs: the completion screen's key alone is a
// success; a failure screen that ends the program is a failure; "*Break" is the interrupt
// key's own end, as a shell counts it (128 + SIGINT). A program asked to stop from outside
// gets stopped, which the terminal's main turns into 128 + the signal.
namespace exitstatus {
constexpr int completed = 0;
constexpr int failed = 1;
constexpr int broken = 130;
constexpr int stopped = -1;
}  // namespace exitstatus

// Ends the program: a line end, every file closed, the speaker silenced, the cursor shown.
// The terminal itself is given back by main's guard. Does not return: throws programend,
// and nothing else.
[[noreturn]] void endprogram(session& s);
