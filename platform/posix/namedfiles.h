// The files one call from the shell names: its documents, as the command line holds their
// names, and the copy each one gets. A copy may not be written over a document of the call
// (the same place, or the same file under another name) nor over a copy claimed before it
// in the call. A call may name ten thousand documents: the set keeps no name of its own
// (the command line's are there for the whole call, and a copy's is made again from its
// document's), nothing for a place that no copy could have, and for a file's identity a
// fingerprint that only leads to a look at the file itself.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drives.h"
#include "platform/posix/samefile.h"

// Fingerprints of files' identities, each with the index it leads to, sorted so that the
// entries of one fingerprint are found at once. Entries added one by one wait among the
// newest few, are then merged into a shorter list of recent ones, and those into the
// whole list once they are many, so that a call over n documents moves its entries some
// n * sqrt(n) / 4 times in all rather than n * n / 128. An entry is the fingerprint's top
// bits and the index in 32 bits while the index leaves 16 or more of them to the
// fingerprint (up to 65,536 indexes), else the whole fingerprint and the index in 64: a
// fingerprint that only looks alike leads to a file that is then looked at.
class printlist {
public:
    // Room for entries of indexes below count, made once.
    void reserve(std::size_t count);
    void add(std::uint32_t print, std::size_t index);
    // Adds without merging: the entries wait until sort().
    void append(std::uint32_t print, std::size_t index);
    void sort();
    // Each index whose entry has print's fingerprint, once each; in the order of their
    // index when every entry was appended and then sorted. f returns false to stop.
    template <typename F>
    void candidates(std::uint32_t print, F f) const {
        if (narrow) each(small, print, f);
        else each(large, print, f);
    }

private:
    template <typename T, typename F>
    void each(const std::vector<T>& list, std::uint32_t print, F f) const {
        T key = static_cast<T>(static_cast<T>(print) >> (32 - keybits)) << indexbits;
        auto index = [&](T e) { return static_cast<std::size_t>(e & ((T{1} << indexbits) - 1)); };
        auto same = [&](T e) { return (e >> indexbits) == (key >> indexbits); };
        auto whole = list.begin() + static_cast<std::ptrdiff_t>(wholecount);
        auto sorted = list.begin() + static_cast<std::ptrdiff_t>(sortedcount);
        for (auto at = std::lower_bound(list.begin(), whole, key); at != whole && same(*at); ++at)
            if (!f(index(*at))) return;
        for (auto at = std::lower_bound(whole, sorted, key); at != sorted && same(*at); ++at)
            if (!f(index(*at))) return;
        for (auto at = sorted; at != list.end(); ++at)
            if (same(*at) && !f(index(*at))) return;
    }
    template <typename T>
    void addto(std::vector<T>& list, std::uint32_t print, std::size_t index, bool merge);
    template <typename T>
    void sortlist(std::vector<T>& list);

    bool narrow = true;
    unsigned indexbits = 16, keybits = 16;
    std::vector<std::uint32_t> small;
    std::vector<std::uint64_t> large;
    // The list is the whole sorted part [0, wholecount), the recent ones sorted
    // [wholecount, sortedcount), then those waiting; the recent ones are merged into the
    // whole part once they are recentmost.
    std::size_t wholecount = 0;
    std::size_t sortedcount = 0;
    std::size_t recentmost = 512;
};

class namedfiles {
public:
    // The documents' names ("-" is standard input, which no copy can be); copyof names the
    // copy of the document at an index (empty when it has none), and has one name for all
    // of them only when there is one document. Where each document is is found here,
    // which file it is once a copy's name is found taken.
    // The folders asked whether they fold case keep their answers in answers.
    namedfiles(std::span<char* const> documents, std::function<std::string(std::size_t)> copyof,
               caseanswers& answers);

    struct owner {
        enum kind { none, document, copy } what = none;
        std::size_t index = 0;  // of the document, or of the document whose copy it is
    };
    // Who owns the name copy, the copy of the document at index, when it is the file
    // there (all zero when nothing is): the first document of the call other than index
    // that it is, else the first copy claimed before it that it is, else none.
    owner find(std::size_t index, const std::string& copy, const fileidentity& there);

    // What stat found of the document at index (nullptr: nothing, or standard input), told
    // for every index in turn before the first copy is placed (when the standard streams'
    // files are looked for): the documents are then not looked at again.
    void lookedat(std::size_t index, const struct stat* found);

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
    caseanswers& folding;
    std::vector<std::string> places;
    std::unordered_map<std::string, std::uint32_t> placenumbers;   // by place
    std::unordered_map<std::string, std::uint32_t> folderplaces;  // by the folder as written

    // The documents a copy could be by place: those whose own name is one a copy can have
    // (or, with one document, that one), as folder place and index, in the order of place,
    // own name and index.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> placed;
    // The documents that are there, by the fingerprint of their identity, looked at when
    // the first copy's name is found taken: until then no copy has been written over a
    // name of the call's (each one's place was free), so that every document is still the
    // file it was at the start.
    void lookatdocuments();
    bool looked = false;
    std::size_t toldupto = 0;  // the documents told by lookedat
    printlist documentprints;
    // The documents, and the copies, whose place is a copy's place without regard to case:
    // the fingerprint of that place folded and the index, sorted. Where the copy's name is
    // taken, each of them is looked at: a folder that folds case holds them as one file.
    std::uint32_t foldedplace(std::uint32_t place, std::string_view own);
    std::vector<std::uint64_t> foldeddocuments;
    std::vector<std::uint64_t> foldedcopies;
    std::vector<std::uint32_t> foldedfolders;  // by place: the number of its folded form
    std::unordered_map<std::string, std::uint32_t> foldednumbers;
    // The documents whose copy has the place of another one's, each with the first of
    // them, in the order of the index.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sharing;
    std::vector<bool> claimed;
    // The claimed copies, by the fingerprint of the file each one is.
    printlist copyprints;
};

// The fingerprint of a file's identity: the same file always has the same one.
std::uint32_t fingerprint(const fileidentity& file);
