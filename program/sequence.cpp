#include "program/sequence.h"

#include <new>

#include "copy/scanner.h"
#include "base/docformat.h"
#include "run/handler.h"
#include "screens/failurescreens.h"
#include "screens/completion.h"
#include "screens/defaultsdialog.h"
#include "screens/inputdialog.h"
#include "screens/startnumber.h"
#include "console/lineinput.h"
#include "screens/titlescreens.h"

namespace {

void freshrun(session& s) {
    s.run = runstate{};
    s.copywhole = false;
}

}  // namespace

void openfiles(session& s) {
    int site = s.info.sites.opening;
    attempt(s.route, site, [&] { clearscreen(s.con); });
    attempt(s.route, site, [&] { s.files.openread(recordfile::document, s.run.infile); });
    attempt(s.route, site, [&] { s.files.closeall(); });
    // The document is only ever read: it is never opened for writing.
    attempt(s.route, site, [&] { s.files.openrecordsread(recordfile::document, s.run.infile, doc::recordlength); });
    attempt(s.route, site, [&] { s.files.openrecords(recordfile::copy, s.run.outfile, doc::recordlength); });
    if (s.files.identity(recordfile::document) == s.files.identity(recordfile::copy))
        refusecopy(s, samefile);
    // Two runs writing one copy would mix their records; a copy put in place by another run
    // between the opening and the hold would take this run's records unseen.
    if (!s.files.holdalone(recordfile::copy) || !s.files.stillnamed(recordfile::copy))
        refusecopy(s, copyinuse);
}

namespace {

void sequence(session& s) {
    attempt(s.route, s.info.sites.startup, [&] { setupconsole(s.con); });
    showtitle(s.dialogs);
    for (;;) {
        try {
            freshrun(s);
            askinputfile(s.dialogs);
            if (s.info.numbering) {
                attempt(s.route, s.info.sites.startnumber, [&] { askstartnumber(s.dialogs); });
            } else {
                attempt(s.route, s.info.sites.startnumber, [&] {
                    s.run.parcount = 1;
                    clearscreen(s.con);
                });
            }
            offerdefaults(s.dialogs);
            openfiles(s);
            scandocument(s.copying, s.info.rule);
            // Whatever took the copy's name while the copy was made has the name now: the
            // work is not where the completion screen would say.
            if (!s.files.stillnamed(recordfile::copy)) refusecopy(s, copyinuse);
            s.copywhole = true;
            showcompletion(s.dialogs, [&] {
                s.completed = true;
                endprogram(s);
            });
            return;
        } catch (const restartrun&) {
            // A fresh run begins at the file name question.
        }
    }
}

void endquietly(session& s) {
    try {
        endprogram(s);
    } catch (const programend&) {
    }
}

}  // namespace

namespace {

// A step that ran outside its site: the handler shows its failure all the same, and the
// program ends whatever the handler chose.
void lastresort(session& s, const failure& f) {
    try {
        handlefailure(s, f.code, s.info.sites.startup);
    } catch (const programend&) {
        return;
    } catch (const restartrun&) {
    }
    endquietly(s);
}

}  // namespace

int runprogram(session& s) {
    try {
        try {
            sequence(s);
            endquietly(s);
        } catch (const failure& f) {
            lastresort(s, f);
        } catch (const std::bad_alloc&) {
            lastresort(s, failure{err::outofstringspace});
        }
    } catch (const programend&) {
    } catch (const breakend&) {
        s.endedbybreak = true;
        endquietly(s);
        return exitstatus::broken;
    } catch (const stoprequest&) {
        // Nothing on the screen tells why the copy would stop where it does: a copy not
        // yet whole is given up.
        if (!s.copywhole) s.disks.abandonwrites();
        endquietly(s);
        return exitstatus::stopped;
    }
    return s.completed ? exitstatus::completed : exitstatus::failed;
}
