// The files one call from the shell names: its documents, as the command line holds their
// names, and the copy each one gets. A copy may not be written over a document of the call
// (the same place, or the same file under another name) nor over a copy claimed before it
// in the call. A call may name ten thousand documents: the set keeps no name of its own
// (the command line's are there for the whole call, and a copy's is made again from its
// document's), nothing for a place that no copy could have, and for a file's identity a
// fingerprint that only leads to a look at the file itself.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drives.h"

class namedfiles {
public:
    // The documents' names ("-" is standard input, which no copy can be); copyof names the
    // copy of the document at an index (empty when it has none), and has one name for all
    // of them only when there is one document. Each document is looked at here, once:
    // where it is and, when it is there, which file it is.
    namedfiles(std::span<char* const> documents, std::function<std::string(std::size_t)> copyof);

    struct owner {
        enum kind { none, document, copy } what = none;
        std::size_t index = 0;  // of the document, or of the document whose copy it is
    };
    // Who owns the name copy, the copy of the document at index, when it is the file
    // there (all zero when nothing is): the first document of the call other than index
    // that it is, else the first copy claimed before it that it is, else none.
    owner find(std::size_t index, const std::string& copy, const fileidentity& there);

    // The copy of the document at index is claimed.
    void claim(std::size_t index);
    // The claimed copy of the document at index is the file written, or, when none was,
    // the one that was there (nothing when all zero). Once only for each copy.
    void identify(std::size_t index, const fileidentity& file);

private:
    // A folder's place: its links resolved, ending in '/'; its number in places.
    std::uint32_t folderplace(std::string_view folder);
    std::string_view ownname(std::size_t index) const;
    bool samedocument(std::size_t index, const fileidentity& file) const;
    bool samecopy(std::size_t index, const fileidentity& file) const;

    std::span<char* const> names;
    std::function<std::string(std::size_t)> copyof;
    std::vector<std::string> places;
    std::unordered_map<std::string, std::uint32_t> placenumbers;   // by place
    std::unordered_map<std::string, std::uint32_t> folderplaces;  // by the folder as written

    // The documents a copy could be by place: those whose own name is one a copy can have
    // (or, with one document, that one), as folder place and index, in the order of place,
    // own name and index.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> placed;
    // The documents that are there, as the fingerprint of their identity and the index,
    // in that order.
    std::vector<std::uint64_t> documentprints;
    // The documents whose copy has the place of another one's, each with the first of
    // them, in the order of the index.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sharing;
    std::vector<bool> claimed;
    // The claimed copies' identities as fingerprint and index: the first sortedprints in
    // that order, the few after them as they came, merged in when they are as many as
    // the room for them.
    std::vector<std::uint64_t> copyprints;
    std::size_t sortedprints = 0;
    std::array<std::uint64_t, 64> newprints{};
};

// The fingerprint of a file's identity: the same file always has the same one.
std::uint32_t fingerprint(const fileidentity& file);
