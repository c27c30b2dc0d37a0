#include "run/handler.h"

#include "screens/failurescreens.h"

namespace {

[[noreturn]] void clearandend(session& s) {
    clearscreen(s.con);
    endprogram(s);
}

// The run is abandoned: its files are closed and a fresh run begins at the file name
// question.
[[noreturn]] void restart(session& s) {
    try {
        s.files.closeall();
    } catch (const failure&) {
        // Whatever the close reports, the fresh run opens its files anew.
    }
    throw restartrun{};
}

bool isdiskfailure(int code) {
    return code == err::diskfull || code == err::toomanyfiles || code == err::writeprotect ||
           code == err::notready || code == err::mediaerror;
}

void dispatch(session& s, int code, int site) {
    if (code == err::badfilenumber || code == err::filenotfound) {
        bool named = s.info.handler.notfoundnamesfile;
        if (showproblems(s.con, named ? notfoundnamed : notfound, named ? &s.run.infile : nullptr))
            clearandend(s);
        restart(s);
    }
    if (isdiskfailure(code)) {
        beep(s.con);
        clearscreen(s.con);
        switch (code) {
        case err::diskfull:
            cannotcontinuescreen(s.con, 32, "DISK IS FULL");
            clearandend(s);
        case err::toomanyfiles:
            cannotcontinuescreen(s.con, 23, "TOO MANY FILES ON THIS DISK");
            clearandend(s);
        case err::writeprotect:
            if (writeprotectedscreen(s.con)) clearandend(s);
            clearscreen(s.con);
            return;
        case err::notready:
            if (notreadyscreen(s.con, s.info.handler.notreadyrows, s.info.handler.notreadylastlineend))
                clearandend(s);
            clearscreen(s.con);
            restart(s);
        default:
            mediaerrorscreen(s.con);
            clearandend(s);
        }
    }
    if (site == s.info.sites.rulemove) {
        // The run cannot go on without the text that could not be moved.
        dumpscreen(s.con, s.run.scan);
        endprogram(s);
    }
    beep(s.con);
    clearscreen(s.con);
    genericscreen(s.con, code, site);
    clearandend(s);
}

}  // namespace

void refusecopy(session& s, const problemscreen& screen) {
    try {
        s.files.closeall();
    } catch (const failure&) {
        // Nothing was written; the files are gone either way.
    }
    if (showproblems(s.con, screen)) clearandend(s);
    restart(s);
}

void handlefailure(session& s, int code, int site) {
    try {
        dispatch(s, code, site);
    } catch (const failure&) {
        // The handler's own screens do not fail; should one all the same, the program ends.
        endprogram(s);
    }
}

void handlerroute::fail(int code, int site) { handlefailure(owner, code, site); }
