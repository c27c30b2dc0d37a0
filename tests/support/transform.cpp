#include "tests/support/transform.h"

#include "parno/numberrule.h"
#include "stripno/unnumberrule.h"
#include "tests/support/simpc.h"

namespace {

sitetable sites(bool parno) {
    sitetable t{};
    t.readrecord = parno ? 590 : 580;
    t.linesearch = parno ? 640 : 630;
    t.rulesoft = parno ? 690 : 680;
    t.rulehard = parno ? 740 : 730;
    t.lastrecord = parno ? 770 : 760;
    t.flushwrite = parno ? 920 : 910;
    t.rulelookahead = parno ? 970 : 960;
    t.ruleblanks = parno ? 1000 : 990;
    t.ruleempty = parno ? 1030 : 1020;
    t.ruledigits = parno ? 1040 : 1030;
    t.ruleremoval = parno ? 1060 : 1050;
    t.rulecount = parno ? 1070 : 1060;
    t.rulemove = parno ? 1100 : 1090;
    t.rulereturn = parno ? 1120 : 1110;
    return t;
}

const programinfo parnotest = {
    .name = "parno",
    .numbering = true,
    .sites = sites(true),
    .handler = {true, {8, 13, 16, 18, 20, 23, 25}, false},
    .rule = numberparagraph,
    .screens = nullptr,
};

const programinfo stripnotest = {
    .name = "stripno",
    .numbering = false,
    .sites = sites(false),
    .handler = {false, {8, 14, 17, 19, 21, 24, 25}, true},
    .rule = unnumberparagraph,
    .screens = nullptr,
};

}  // namespace

const programinfo& numberingprogram() { return parnotest; }
const programinfo& unnumberingprogram() { return stripnotest; }

transformresult transform(const programinfo& p, const std::string& document, int16 start) {
    simpc pc(p);
    pc.disks.put("DOC.DOC", document);
    session& s = pc.s;
    s.run.parnum = start;
    openrecords(s.files, 1, "A:DOC.DOC", 255);
    openrecords(s.files, 2, "A:DOC.PNX", 255);
    scandocument(s, p.rule);
    closeall(s.files);
    transformresult r;
    r.copy = pc.disks.get("DOC.PNX");
    for (int i = 1; i < s.run.sixnext && i <= sixlistsize; ++i)
        r.sixlist.push_back(s.run.sixlist[static_cast<std::size_t>(i)]);
    r.sixnext = s.run.sixnext;
    r.parnum = s.run.parnum;
    r.parcount = s.run.parcount;
    r.row10 = rowtext(s.con.image, 10);
    return r;
}
