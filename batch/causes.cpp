/*
 * Words one document's outcome for the run's lines: the figures of a whole copy, or the cause of a
 * failure. documentcopy::make calls in step order: opening, placing, scanning, putting in place.
 * Nothing here prints; batchrun adds the names and the line end.
 */
#include "batch/causes.h"

#include "base/failurecodes.h"

std::string copyfigures(const copyresult& r) {
    std::string l = std::to_string(r.paragraphs) + "\t";
    if (r.sixlist.empty()) l += "-";
    // 12 paragraphs with the list 3, 7 give 12, a tab, then 3,7.
    for (std::size_t i = 0; i < r.sixlist.size(); ++i)
        l += (i > 0 ? "," : "") + std::to_string(r.sixlist[i]);
    return l;
}

std::string documentcause(const hostresult& r) {
    switch (r.what) {
    case hostresult::notopened:
        return r.cause;
    case hostresult::folder:
        return "is a folder, not a document";
    case hostresult::notregular:
        return "is not a regular file";
    case hostresult::notkept:
        return "cannot keep standard input in " + r.keptin + ": " + r.cause;
    default:
        break;
    }
    return "cannot read it: " + r.cause;
}

std::string placecause(const hostresult& r, const std::string& shown, const std::string& doing) {
    std::string prefix = "cannot write its copy " + shown + ": ";
    switch (r.what) {
    case hostresult::folder:
        return prefix + "it is a folder";
    case hostresult::linked:
        return prefix + "it is a symbolic link";
    case hostresult::notregular:
        return prefix + "it is not a regular file";
    case hostresult::inuse:
        return prefix + "it is in use by another program";
    default:
        break;
    }
    // doing carries its own trailing blank, and only this fallback uses it.
    return doing + shown + ": " + r.cause;
}

std::string copycause(const copyresult& r, bool reading, bool changed, const std::string& named,
                      const std::string& hostcause, const std::string& nospace) {
    // Tested first: a document that changed while being read outranks whatever code the scan ended
    // with.
    if (reading && changed) return "it changed while it was read";
    std::string where = reading ? "cannot read it: " : "cannot write its copy " + named + ": ";
    // These two messages stand without the prefix in where; textlong picks between the document's
    // own length and what the copy added.
    if (r.code == err::illegalcall)
        return r.textlong ? "it is longer than the " + std::to_string(largestdocument) +
                             " bytes a document may hold (" + std::to_string(largestdocument + 1) +
                             " with its end mark)"
                       : "its copy would be longer than the " + std::to_string(mostrecords) +
                             " records a copy may hold";
    if (r.code == err::outofmemory || r.code == err::outofstringspace)
        return where + "out of memory";
    // A scan that succeeded but whose close failed arrives with code 0, so the host's words must
    // come before any look at the code.
    if (!hostcause.empty()) return where + hostcause;
    if (r.code == err::diskfull) return where + nospace;
    return where + failuretext(r.code);
}
