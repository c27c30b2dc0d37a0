/*
 * Recognises a program's screen by its fixed texts and types a fitting answer. respond queues one
 * step; each step classifies the screen, records it in the responder, types the keys and queues
 * the next step, so the chain lasts as long as the program keeps waiting. The steps hold the
 * machine and the responder by reference, so both must outlive the run.
 */
#include "tests/support/responder.h"

const char* screenkindname(screenkind k) {
    // Indexed by the enum's value, so the names must keep the order of screenkind, with one for
    // each kind.
    static const char* const names[] = {
        "title", "help", "filename", "drive", "confirmation", "startnumber", "offer",
        "defaultsdrive", "defaultsextension", "notfound", "diskfull", "toomanyfiles",
        "writeprotected", "notready", "mediaerror", "samefile", "copyinuse", "generic", "completion",
        "unknown"};
    return names[static_cast<int>(k)];
}

screenkind kindof(const screenimage& image) {
    std::string t = screentext(image);
    auto has = [&](const char* piece) { return t.find(piece) != std::string::npos; };
    // The error screens first: each is a cleared screen with a heading of its own.
    if (has("NOT FOUND")) return screenkind::notfound;
    if (has("DISK IS FULL")) return screenkind::diskfull;
    if (has("TOO MANY FILES ON THIS DISK")) return screenkind::toomanyfiles;
    if (has("YOU ARE USING A WRITE-PROTECTED DISK")) return screenkind::writeprotected;
    if (has("DISK NOT READY")) return screenkind::notready;
    if (has("DISK MEDIA ERROR")) return screenkind::mediaerror;
    if (has("THE COPY WOULD OVERWRITE")) return screenkind::samefile;
    if (has("THE COPY IS IN USE")) return screenkind::copyinuse;
    if (has("error #: ")) return screenkind::generic;
    // Only row 10 is searched, so a file name containing "completed" on another row does not
    // count.
    if (rowtext(image, 10).find("completed") != std::string::npos) return screenkind::completion;
    if (has("version 2.00")) return screenkind::title;
    // The title's "press any other key to continue" does not contain this text.
    if (has("press any key to continue")) return screenkind::help;
    if (has("{Y/N}?")) return screenkind::confirmation;
    if (has("On which")) return screenkind::drive;
    if (has("Enter the name of the WORDSTAR file whose")) return screenkind::filename;
    if (has("beginning paragraph number? ")) return screenkind::startnumber;
    if (has("if you want to change the program's defaults")) return screenkind::offer;
    if (has("What extension would you like")) return screenkind::defaultsextension;
    if (has("Which drive would you like")) return screenkind::defaultsdrive;
    return screenkind::unknown;
}

bool iserrorscreen(screenkind k) {
    // Relies on the enum's order: the error kinds must stay together, from notfound to generic.
    return k >= screenkind::notfound && k <= screenkind::generic;
}

namespace {

void answerwait(simpc& m, responder& r) {
    ++r.waits;
    // With maxwaits at 200 the 201st wait fails the test.
    if (r.waits > r.maxwaits) {
        ADD_FAILURE() << "the program waited more than " << r.maxwaits << " times; the screen:\n"
                      << m.screen();
        return;  // with no step left the run ends by scriptended
    }
    screenkind k = kindof(m.s.con.image());
    r.seen.push_back(k);
    std::string keys;
    switch (k) {
    case screenkind::title:
    case screenkind::help: keys = "x"; break;
    case screenkind::filename: keys = r.name + "\r"; break;
    case screenkind::drive: keys = r.drive; break;
    case screenkind::confirmation: keys = "y"; break;
    case screenkind::startnumber: keys = r.start + "\r"; break;
    case screenkind::offer: keys = "n"; break;
    case screenkind::defaultsdrive: keys = r.drive; break;
    case screenkind::defaultsextension: keys = "\r"; break;
    case screenkind::completion:
        r.completed = true;
        keys = "x";
        break;
    case screenkind::unknown:
        ADD_FAILURE() << "a screen the responder does not know:\n" << m.screen();
        return;
    default:
        r.errors.push_back(m.s.con.image());
        // This screen is already counted: with maxerrors at 3, the first three errors get "x" and
        // the fourth gets "E".
        keys = static_cast<int>(r.errors.size()) > r.maxerrors ? "E" : "x";
        break;
    }
    typekeys(m.keyboard, keys);
    // Queued anew after each answer; without it the next wait would find no step.
    m.step([&m, &r] { answerwait(m, r); });
}

}  // namespace

void respond(simpc& m, responder& r) {
    // Drops whatever was scripted earlier, so that the responder's step comes first.
    m.keyboard.script.clear();
    m.step([&m, &r] { answerwait(m, r); });
}
