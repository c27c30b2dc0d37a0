// Both programs' copy of any document, run in memory on the simulated machine: the buffers
// keep their bounds at every call of the rule, the copy depends on the document alone (a
// copy from the shell is the same), parno renumbers its own copy to the same copy, and
// stripno gives back what parno numbered wherever the document carries no old numbers.
#include <algorithm>
#include <cstring>
#include <string>

#include "run/handler.h"
#include "copy/scanner.h"
#include "tests/fuzz/checks.h"
#include "tests/support/simpc.h"
#include "tests/support/transform.h"

namespace {

// Two fills and the lookahead, and what one numbered paragraph adds before its line is
// moved on: " 32767.  " in place of the fifth blank.
constexpr int fillbytes = fillrecords * doc::recordlength;
constexpr int linerbound = 2 * fillbytes + lookaheadlength;
constexpr int numberinsert = 8;

bool islineend(unsigned c) { return c == doc::linefeed || c == doc::softlinefeed; }

// The run under watch: the program's own rule, called through a rule that checks the
// scanner's state around every call.
struct watch {
    const description* program = nullptr;
    int limit = 0;
    std::string problem;
};
watch watched;

void fault(const std::string& what, const scanstate& sc) {
    if (watched.problem.empty())
        watched.problem = what + " (liner " +
                          std::to_string(sc.liner().length()) + ", writestring " +
                          std::to_string(sc.writestring().length()) + ", check " +
                          std::to_string(sc.check) + ")";
}

void watchedrule(copycontext& c) {
    scanstate& sc = c.scan;
    if (sc.liner().length() > watched.limit) fault("liner above its bound at a call", sc);
    if (sc.writestring().length() >= doc::recordlength) fault("writestring holds a whole record at a call", sc);
    if (sc.check < 1 || sc.check > sc.liner().length() || !islineend(sc.liner().at(sc.check)))
        fault("the rule was handed no line end", sc);
    else if (std::memchr(sc.liner().data(), doc::linefeed, static_cast<std::size_t>(sc.check - 1)) ||
             std::memchr(sc.liner().data(), doc::softlinefeed, static_cast<std::size_t>(sc.check - 1)))
        fault("the rule was handed a line end that is not the first", sc);

    int liner = sc.liner().length();
    int written = sc.writestring().length();
    int check = sc.check;
    bool atend = sc.atend;
    watched.program->rule(c);

    if (sc.needmore && !atend) {
        if (sc.liner().length() != liner || sc.writestring().length() != written)
            fault("a request for more text changed the buffers", sc);
    } else {
        int grown = sc.liner().length() - (liner - check);
        if (grown > (watched.program->numbering ? numberinsert : 0))
            fault("the rule put " + std::to_string(grown) + " characters into liner", sc);
        if ((written + check - sc.writestring().length()) % doc::recordlength != 0)
            fault("the rule did not move exactly its line on", sc);
    }
    if (sc.writestring().length() >= doc::recordlength) fault("writestring holds a whole record after the rule", sc);
    if (sc.liner().length() > watched.limit) fault("liner above its bound after the rule", sc);
    if (sc.needmore && sc.liner().length() + fillbytes > watched.limit)
        fault("the fill that follows would take liner above its bound", sc);
}

struct copyrun {
    std::string copy;
    std::string problem;
};

copyrun runprogram(const description& p, const std::string& document, int16 start) {
    description watching = p;
    watching.rule = watchedrule;
    watched = {&p, linerbound + (p.numbering ? numberinsert : 0), {}};
    copyrun r;
    simpc pc(watching);
    pc.disks.put("DOC.DOC", document);
    session& s = pc.s;
    s.run.parnum = start;
    try {
        s.files.openrecords(1, "A:DOC.DOC", doc::recordlength);
        s.files.openrecords(2, "A:DOC.PNX", doc::recordlength);
        scandocument(s.copying, watching.rule);
        s.files.closeall();
    } catch (const failure& f) {
        r.problem = "failed with code " + std::to_string(f.code);
    } catch (const programend&) {
        r.problem = "ended the program";
    } catch (const restartrun&) {
        r.problem = "restarted the run";
    } catch (const scriptended&) {
        r.problem = "waited for a key on a failure screen";
    }
    if (r.problem.empty()) r.problem = watched.problem;
    if (!r.problem.empty()) {
        r.problem = std::string(p.name) + ": " + r.problem;
        return r;
    }
    const scanstate& sc = s.run.scan;
    if (!sc.liner().empty()) r.problem = "liner not empty at the end";
    if (sc.writestring().length() >= doc::recordlength) r.problem = "writestring holds a whole record at the end";
    if (s.run.sixnext < 1 || s.run.sixnext > sixlistsize + 1) r.problem = "sixnext left the list";
    for (int i = 1; i <= sixlistsize; ++i) {
        int16 e = s.run.sixlist[static_cast<std::size_t>(i)];
        if ((i < s.run.sixnext) != (e > 0)) r.problem = "the six-space list has a gap or a stray entry";
    }
    r.copy = pc.disks.get("DOC.PNX");
    // n records of 255 bytes make a file of whole blocks whose tail is zero bytes.
    std::size_t records = r.copy.size() / doc::recordlength;
    std::size_t blocks = (records * doc::recordlength + doc::blocksize - 1) / doc::blocksize;
    if (records == 0 || blocks * doc::blocksize != r.copy.size() ||
        r.copy.find_first_not_of('\0', records * doc::recordlength) != std::string::npos)
        r.problem = "the copy is no series of whole records";
    if (!r.problem.empty()) r.problem = std::string(p.name) + ": " + r.problem;
    return r;
}

// The copy from the shell, without a progress line and with its records gathered, against
// made, the copy of the watched run: what differs, or the empty text.
std::string fromshell(const description& p, const std::string& document, int16 start, const std::string& made) {
    std::string problem;
    try {
        transformresult shell = transformfromshell(p, document, start);
        if (shell.copy + shell.tail != made) problem = "the copy from the shell differs";
    } catch (const failure& f) {
        problem = "the copy from the shell failed with code " + std::to_string(f.code);
    } catch (const programend&) {
        problem = "the copy from the shell ended the program";
    } catch (const restartrun&) {
        problem = "the copy from the shell restarted the run";
    } catch (const scriptended&) {
        problem = "the copy from the shell waited for a key on a failure screen";
    }
    return problem.empty() ? problem : std::string(p.name) + ": " + problem;
}

// Where the text of the document ends: its first character 26 or 0, or its end, past which
// everything reads as zero bytes.
std::size_t textend(const std::string& d) {
    std::size_t end = d.find_first_of(std::string("\x1a\0", 2));
    return end == std::string::npos ? d.size() : end;
}

char zeroextended(const std::string& d, std::size_t i) { return i < d.size() ? d[i] : '\0'; }

// Whether b is a up to the fill of records: the text of a and its end mark, then nothing
// but what fills records, the zero bytes read past the end of a file and the blanks of a
// last record. Returns what differs, or the empty text.
std::string sameupto(const std::string& b, const std::string& a) {
    std::size_t same = 0;
    while (same < b.size() && b[same] == zeroextended(a, same)) ++same;
    if (same <= textend(a)) return "differs at byte " + std::to_string(same);
    if (b.find_first_not_of(std::string(" \0", 2), same) != std::string::npos)
        return "holds more than the text and fill after byte " + std::to_string(same);
    return {};
}

// Line ends after the end of the text would be handled by both programs, but the two cut
// their records at different places and so stop reading at different lines.
bool linesafterend(const std::string& d) {
    std::size_t end = textend(d);
    for (std::size_t i = end; i < d.size(); ++i)
        if (islineend(static_cast<unsigned char>(d[i]))) return true;
    return false;
}

// An old number: a paragraph whose five blanks are followed by 1 to 10 digits and a period
// (46 or 174), which parno replaces and stripno cannot give back.
bool oldnumbers(const std::string& d) {
    std::size_t end = textend(d);
    for (std::size_t i = 0; i < end; ++i) {
        if (!islineend(static_cast<unsigned char>(d[i]))) continue;
        std::size_t at = i + 1;
        while (at <= i + 5 && zeroextended(d, at) == ' ') ++at;
        if (at != i + 6) continue;
        while (at <= i + 16 && zeroextended(d, at) >= '0' && zeroextended(d, at) <= '9') ++at;
        std::size_t digits = at - (i + 6);
        char period = zeroextended(d, at);
        if (digits >= 1 && digits <= 10 && (period == '.' || period == '\xae')) return true;
    }
    return false;
}

}  // namespace

std::string checktransform(std::string_view input) {
    if (input.size() < 2) return {};
    auto first = static_cast<unsigned char>(input[0]) | static_cast<unsigned char>(input[1]) << 8;
    auto start = static_cast<int16>(1 + first % 32767);
    std::string document(input.substr(2));

    copyrun numbered = runprogram(numberingprogram(), document, start);
    if (!numbered.problem.empty()) return numbered.problem;
    if (runprogram(numberingprogram(), document, start).copy != numbered.copy)
        return "parno: a second copy of the same document differs";
    if (std::string d = fromshell(numberingprogram(), document, start, numbered.copy); !d.empty()) return d;
    copyrun unnumbered = runprogram(unnumberingprogram(), document, 1);
    if (!unnumbered.problem.empty()) return unnumbered.problem;
    if (runprogram(unnumberingprogram(), document, 1).copy != unnumbered.copy)
        return "stripno: a second copy of the same document differs";
    if (std::string d = fromshell(unnumberingprogram(), document, 1, unnumbered.copy); !d.empty()) return d;

    if (linesafterend(document)) return {};
    // parno over its own copy changes nothing: every number it finds is the one it puts back.
    copyrun again = runprogram(numberingprogram(), numbered.copy, start);
    if (!again.problem.empty()) return "parno of parno's copy: " + again.problem;
    if (std::string d = sameupto(again.copy, numbered.copy); !d.empty())
        return "parno of parno's copy " + d;

    if (oldnumbers(document)) return {};
    copyrun back = runprogram(unnumberingprogram(), numbered.copy, 1);
    if (!back.problem.empty()) return "stripno of parno's copy: " + back.problem;
    if (std::string d = sameupto(back.copy, document); !d.empty())
        return "stripno of parno's copy " + d + " from the document";
    return {};
}
