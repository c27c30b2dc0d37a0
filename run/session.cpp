#include "run/session.h"

void endprogram(session& s) {
    lineend(s.con);
    try {
        s.files.closeall();
    } catch (const failure&) {
        // The program ends whatever the close reports.
    }
    silencespeaker(s.con);
    showcursor(s.con, true);
    refreshscreen(s.con, true);
    throw programend{};
}
