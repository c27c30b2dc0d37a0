#include "run/handler.h"

#include "run/failurescreens.h"

namespace {

[[noreturn]] void clearandend(session& s) {
    clearscreen(s.con);
    endprogram(s);
}

// The run is abandoned: its files are closed and a fresh run begins at the file name
// question.
[[noreturn]] void restart(session& s) {
    try {
        closeall(s.files);
    } catch (const failure&) {
        // Whatever the close reports, the fresh run opens its files anew.
    }
    throw restartrun{};
}

bool isdiskfailure(int code) {
    return code == err::diskfull || code == err::toomanyfiles || code == err::writeprotect ||
           code == err::notready || code == err::mediaerror;
}

// A number cut short by the end of the text is mended, not shown: part of every copy.
bool repairable(const session& s, int code, int site) {
    return code == err::illegalcall && site == s.info.sites.ruleremoval;
}

failureoutcome dispatch(session& s, int code, int site) {
    if (code == err::badfilenumber || code == err::filenotfound) {
        if (notfoundscreen(s.con, s.info.handler.notfoundnamesfile, s.run.infile)) clearandend(s);
        restart(s);
    }
    if (repairable(s, code, site)) return failureoutcome::repair;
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
            return failureoutcome::retry;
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

// The copy would be written over the document while it is still being read: refused
// before anything is written.
void refusesamefile(session& s) {
    try {
        closeall(s.files);
    } catch (const failure&) {
        // Nothing was written; the files are gone either way.
    }
    if (samefilescreen(s.con)) clearandend(s);
    restart(s);
}

// Another run holds the copy: refused before anything is written, as a copy that would be
// the document is.
void refusecopyinuse(session& s) {
    try {
        closeall(s.files);
    } catch (const failure&) {
        // Nothing was written; the files are gone either way.
    }
    if (copyinusescreen(s.con)) clearandend(s);
    restart(s);
}

failureoutcome handlefailure(session& s, int code, int site) {
    if (s.unattended) {
        if (repairable(s, code, site)) return failureoutcome::repair;
        throw copyfailed{code, site};
    }
    try {
        return dispatch(s, code, site);
    } catch (const failure&) {
        // The handler's own screens do not fail; should one all the same, the program ends.
        endprogram(s);
    }
}
