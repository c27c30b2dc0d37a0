// Ctrl-C (code 3, as a terminal in raw mode gives it) at every wait of both programs, as
// the manual pages tell it: it ends the program with "*Break" where an answer is typed, and
// is a key like any other everywhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parno/description.h"
#include "stripno/description.h"
#include "tests/support/expectedscreens.h"
#include "tests/support/responder.h"

namespace {

const std::string ctrlc = "\x03";

struct ctrlccase {
    const char* where;
    // The keys at each wait, Ctrl-C among them; parno's first number question is answered
    // only in parno's run.
    std::vector<std::string> parnokeys, stripnokeys;
    int status;
    bool copied;  // FIX.PNX is written
};

TEST(CtrlC, EndsATypedAnswerAndIsAKeyElsewhere) {
    const ctrlccase cases[] = {
        {"the title", {ctrlc, "a:fix.doc\r", "\r", "n", "x"}, {ctrlc, "a:fix.doc\r", "n", "x"}, 0, true},
        {"the help pages", {"?", ctrlc, ctrlc, "a:fix.doc\r", "\r", "n", "x"},
         {"?", ctrlc, ctrlc, "a:fix.doc\r", "n", "x"}, 0, true},
        {"the file name question", {"x", ctrlc}, {"x", ctrlc}, 130, false},
        {"the drive question and its confirmation", {"x", "fix.doc\r", ctrlc + "e", ctrlc + "n", "a", "\r", "n", "x"},
         {"x", "fix.doc\r", ctrlc + "e", ctrlc + "n", "a", "n", "x"}, 0, true},
        {"the first number", {"x", "a:fix.doc\r", "1" + ctrlc}, {}, 130, false},
        {"the defaults offer", {"x", "a:fix.doc\r", "\r", ctrlc, "x"}, {"x", "a:fix.doc\r", ctrlc, "x"}, 0, true},
        // parno refuses the key at the drive of the defaults; stripno takes the document's.
        {"the drive of the defaults", {"x", "a:fix.doc\r", "\r", "y", ctrlc + "a", "\r", "x"},
         {"x", "a:fix.doc\r", "y", ctrlc, "\r", "x"}, 0, true},
        {"the extension", {"x", "a:fix.doc\r", "\r", "y", "a", "tx" + ctrlc},
         {"x", "a:fix.doc\r", "y", "a", "tx" + ctrlc}, 130, false},
        {"a failure screen", {"x", "a:none.doc\r", "\r", "n", ctrlc, "a:fix.doc\r", "\r", "n", "x"},
         {"x", "a:none.doc\r", "n", ctrlc, "a:fix.doc\r", "n", "x"}, 0, true},
        {"the completion", {"x", "a:fix.doc\r", "\r", "n", ctrlc}, {"x", "a:fix.doc\r", "n", ctrlc}, 0, true},
    };
    for (const ctrlccase& c : cases) {
        for (const description* p : {&parnodescription, &stripnodescription}) {
            const bool parno = isparno(*p);
            const std::vector<std::string>& keys = parno ? c.parnokeys : c.stripnokeys;
            if (keys.empty()) continue;
            SCOPED_TRACE(std::string(p->name) + " at " + c.where);
            simpc m(*p);
            m.disks.put("FIX.DOC", "Head\r\n     First.\r\n\x1a");
            for (const std::string& k : keys) m.atwait(k);
            m.run();
            EXPECT_FALSE(m.scriptranout) << m.screen();
            EXPECT_EQ(m.status, c.status) << m.screen();
            EXPECT_EQ(m.s.endedbybreak, c.status == 130);
            EXPECT_EQ(m.disks.has("FIX.PNX"), c.copied);
        }
    }
}

}  // namespace
