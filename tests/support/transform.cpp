/*
 * Puts a document through a program's rule without playing its questions, then gathers the copy
 * and the run's counters. Both ways of copying share one routine and differ in where the records
 * go: the session's second file or a stream of its own. Either way the files are closed before the
 * copy is read back.
 */
#include "tests/support/transform.h"

#include "copy/scanner.h"
#include "copy/writeout.h"
#include "parno/description.h"
#include "stripno/description.h"
#include "tests/support/openstream.h"
#include "tests/support/simpc.h"

const description& numberingprogram() { return parnodescription; }
const description& unnumberingprogram() { return stripnodescription; }

namespace {

transformresult copyof(const description& p, const std::string& document, int16 start, bool fromshell) {
    simpc pc(p);
    pc.disks.put("DOC.DOC", document);
    session& s = pc.s;
    s.run.parnum = start;
    s.files.openrecords(1, "A:DOC.DOC", doc::recordlength);
    if (fromshell) {
        // As a copy from the shell is made: the copy a stream of its own, no progress line.
        copystream stream(pc.disks);
        copywriter out(stream);
        // Built on the session's own run state, from which the counters are read below.
        copycontext copying{s.files, out, s.run.scan, s.run, p.sites, s.route};
        openstream(stream, pc.disks, "A:DOC.PNX");
        scandocument(copying, p.rule);
        s.files.closeall();
        stream.close();
    } else {
        s.files.openrecords(2, "A:DOC.PNX", doc::recordlength);
        scandocument(s.copying, p.rule);
        s.files.closeall();
    }
    transformresult r;
    r.copy = pc.disks.get("DOC.PNX");
    // The file grows in 128-byte blocks: what lies after the last whole record is no record.
    r.tail = r.copy.substr(r.copy.size() / doc::recordlength * doc::recordlength);
    // Cut only after the tail is taken, as both sizes come from the whole file. With records of
    // 255 bytes, a file of 512 keeps 510 and leaves a tail of 2.
    r.copy.resize(r.copy.size() / doc::recordlength * doc::recordlength);
    // Entries count from 1, and sixnext is one past the last: 3 gives entries 1 and 2. The second
    // bound stops at the list's end.
    for (int i = 1; i < s.run.sixnext && i <= sixlistsize; ++i)
        r.sixlist.push_back(s.run.sixlist[static_cast<std::size_t>(i)]);
    r.sixnext = s.run.sixnext;
    r.parnum = s.run.parnum;
    r.parcount = s.run.parcount;
    r.row10 = rowtext(s.con.image(), 10);
    return r;
}

}  // namespace

transformresult transform(const description& p, const std::string& document, int16 start) {
    return copyof(p, document, start, false);
}

transformresult transformfromshell(const description& p, const std::string& document, int16 start) {
    return copyof(p, document, start, true);
}

std::string freshcopy(const description& p, const std::string& document) {
    transformresult t = transform(p, document);
    return t.copy + t.tail;
}
