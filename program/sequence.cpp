#include "program/sequence.h"

#include <new>

#include "copy/scanner.h"
#include "base/docformat.h"
#include "run/attempt.h"
#include "screens/completion.h"
#include "screens/defaultsdialog.h"
#include "screens/inputdialog.h"
#include "screens/startnumber.h"
#include "console/lineinput.h"
#include "screens/titlescreens.h"

namespace {

void freshrun(session& s) {
    s.run = runstate{};
}

}  // namespace

void openfiles(session& s) {
    int site = s.info.sites.opening;
    attempt(s, site, [&] { clearscreen(s.con); });
    attempt(s, site, [&] { openread(s.files, 1, s.run.infile); });
    attempt(s, site, [&] { closeall(s.files); });
    // The document is only ever read: it is never opened for writing.
    attempt(s, site, [&] { openrecordsread(s.files, 1, s.run.infile, doc::recordlength); });
    attempt(s, site, [&] { openrecords(s.files, 2, s.run.outfile, doc::recordlength); });
    if (recordidentity(s.files, 1) == recordidentity(s.files, 2)) refusesamefile(s);
    // Two runs writing one copy would mix their records.
    if (!holdrecords(s.files, 2)) refusecopyinuse(s);
}

namespace {

void sequence(session& s) {
    attempt(s, s.info.sites.startup, [&] { setupconsole(s.con); });
    showtitle(s);
    for (;;) {
        try {
            freshrun(s);
            askinputfile(s);
            if (s.info.numbering) {
                attempt(s, s.info.sites.offer, [&] { askstartnumber(s); });
            } else {
                attempt(s, s.info.sites.offer, [&] {
                    s.run.parcount = 1;
                    clearscreen(s.con);
                });
            }
            offerdefaults(s);
            openfiles(s);
            scandocument(s, s.info.rule);
            showcompletion(s);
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
        endquietly(s);
        return exitstatus::stopped;
    }
    return s.completed ? exitstatus::completed : exitstatus::failed;
}
