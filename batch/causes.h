// The words of a call from the shell: each report line, and the cause that each error line
// gives for a document that was not copied. Nothing leaves their calls but std::bad_alloc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/docformat.h"
#include "base/text.h"
#include "platform/copyhost.h"
#include "records/recordfiles.h"

// The records a copy may hold: each must begin below the record limit.
constexpr std::uint64_t mostrecords = (recordlimit + doc::recordlength - 1) / doc::recordlength;
// The longest document copied: all records but the last, filled up with blanks, hold it,
// and the record that holds its last byte must also hold the end of the text (a final ^Z,
// or the end of the file read as a zero byte).
constexpr std::uint64_t largestdocument = (mostrecords - 1) * doc::recordlength - 1;

// What one copy gave: the paragraphs numbered or unnumbered and the six-space list, or
// the failure that ended it.
struct copyresult {
    unsigned paragraphs = 0;
    std::vector<int16> sixlist;
    int code = 0;
    int site = -1;
    bool textlong = false;  // the document's text is longer than a document may hold
};

// The report line's last two fields for a whole copy: the paragraphs and the six-space
// list ("-" when empty).
std::string copyfigures(const copyresult& r);

// Why a document could not be opened.
std::string documentcause(const hostresult& r);

// Why the copy, named as shown, could not be placed or put in place; a failure of the
// host's own is told after what was being done.
std::string placecause(const hostresult& r, const std::string& shown, const std::string& doing);

// Why the copy was not made whole: reading tells whether it failed reading the document,
// hostcause is the host's words for its own failure (empty when none), nospace its words
// for a full disk.
std::string copycause(const copyresult& r, bool reading, bool changed, const std::string& named,
                      const std::string& hostcause, const std::string& nospace);
