// The properties that the fuzz targets check: each takes one input of raw bytes and returns
// what went wrong, or the empty text when the input kept every property.
#pragma once

#include <string>
#include <string_view>

// The answer parser: text and number answers.
std::string checkanswers(std::string_view input);
// Splitting a typed file name into drive, base name and extension.
std::string checknames(std::string_view input);
// The terminal key decoder, fed a timed series of terminal inputs.
std::string checkkeys(std::string_view input);
// Both programs' copy of a document: two bytes of starting number, then the document.
std::string checktransform(std::string_view input);
// The scanner's searches, every kernel against the plain loops: a stop, a lookahead, bytes.
std::string checksearch(std::string_view input);
