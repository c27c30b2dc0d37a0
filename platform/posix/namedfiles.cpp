#include "platform/posix/namedfiles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/posix/blockio.h"
#include "platform/posix/hostcopy.h"
#include "platform/posix/samefile.h"

namespace {

// Both numbers zero stand for no file; find and identify then leave out the search by file.
bool known(const fileidentity& i) { return i.device != 0 || i.inode != 0; }

// A name's folder, up to and with its last '/' (empty when it has none), and its own name.
std::pair<std::string_view, std::string_view> folderandname(std::string_view name) {
    std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return {{}, name};
    return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

// Equal places give equal hashes, but different places may too, so a match here is only a filter
// and the folder number and name are compared afterwards.
std::uint32_t placehash(std::uint32_t folder, std::string_view own) {
    std::uint64_t h = std::hash<std::string_view>()(own);
    h ^= std::uint64_t{folder} * 0x9E3779B97F4A7C15u;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9u;
    return static_cast<std::uint32_t>(h >> 32);
}

// Sorts by high first, then low, so pair64(h, 0) is the lower bound of all entries whose high half
// is h.
std::uint64_t pair64(std::uint32_t high, std::uint32_t low) {
    return std::uint64_t{high} << 32 | low;
}

using indexpair = std::pair<std::uint32_t, std::uint32_t>;

// Whether a list of fingerprints with indexes, sorted, holds the fingerprint h.
bool holds(const std::vector<std::uint64_t>& sorted, std::uint32_t h) {
    auto at = std::lower_bound(sorted.begin(), sorted.end(), pair64(h, 0));
    return at != sorted.end() && (*at >> 32) == h;
}

}  // namespace

// Shortens an identity to 32 bits: the same file gives the same value, but two files may share
// one, so a match must be confirmed against the real identity.
std::uint32_t fingerprint(const fileidentity& file) {
    std::uint64_t h = file.inode * 0x9E3779B97F4A7C15u ^ (file.device + 0x632BE59BD9B4E019u);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

// Gives two spellings of one folder the same number: "a/" and "./a/" resolve to one path and so to
// one entry of placenumbers. folderplaces remembers each spelling, so realpath runs once for it,
// and a folder that changes later keeps its first number.
std::uint32_t namedfiles::folderplace(std::string_view folder) {
    auto known = folderplaces.find(std::string(folder));
    if (known != folderplaces.end()) return known->second;
    std::string folderwritten(folder);
    std::string place;
    if (char* real = ::realpath(folder.empty() ? "." : folderwritten.c_str(), nullptr)) {
        place = real;
        std::free(real);
        if (place != "/") place += "/";
    } else {
        // A folder not there is its name as written: only the same name is the same place.
        place = folderwritten;
    }
    auto next = static_cast<std::uint32_t>(places.size());
    // A place already numbered keeps its number; next is used only for a new one, which is then
    // pushed to places so that numbers and positions stay in step.
    auto [at, added] = placenumbers.try_emplace(place, next);
    if (added) places.push_back(std::move(place));
    folderplaces.emplace(std::move(folderwritten), at->second);
    return at->second;
}

std::uint32_t namedfiles::foldedplace(std::uint32_t place, std::string_view own) {
    while (foldedfolders.size() < places.size()) {
        std::string folded = foldedcase(places[foldedfolders.size()]);
        auto next = static_cast<std::uint32_t>(foldednumbers.size());
        foldedfolders.push_back(foldednumbers.try_emplace(std::move(folded), next).first->second);
    }
    // Most own names are short and of ASCII alone: folded here, with no text made.
    char folded[64];
    bool ascii = own.size() <= sizeof folded;
    for (std::size_t i = 0; ascii && i < own.size(); ++i) {
        char c = own[i];
        ascii = static_cast<unsigned char>(c) < 0x80;
        folded[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    if (ascii) return placehash(foldedfolders[place], std::string_view(folded, own.size()));
    return placehash(foldedfolders[place], foldedcase(std::string(own)));
}

std::string_view namedfiles::ownname(std::size_t index) const {
    return folderandname(names[index]).second;
}

namedfiles::namedfiles(std::span<char* const> documents,
                       std::function<std::string(std::size_t)> copy, caseanswers& answers)
    : names(documents), copyof(std::move(copy)), folding(answers), claimed(documents.size()) {
    const std::size_t n = names.size();
    // The lists of fingerprints a run fills are made first, below the room of the copies'
    // places, which the run's larger buffers then take when it is given back.
    documentprints.reserve(n);
    copyprints.reserve(n);
    // The copies' places: the fingerprint of each one's and its index, sorted; then, in the
    // same room, those of their places folded (a call over many documents holds no more
    // than one list of all at a time).
    std::vector<std::uint64_t> copyplaces;
    copyplaces.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string c = copyof(i);
        if (c.empty() || streamdescriptor(c) >= 0) continue;
        auto [folder, own] = folderandname(c);
        copyplaces.push_back(pair64(placehash(folderplace(folder), own), static_cast<std::uint32_t>(i)));
    }
    std::sort(copyplaces.begin(), copyplaces.end());
    for (std::size_t j = 0; j < n; ++j) {
        // Standard input is no file of a name that a copy could have.
        if (std::string_view(names[j]) == "-") continue;
        auto [folder, own] = folderandname(names[j]);
        std::uint32_t place = folderplace(folder);
        if (holds(copyplaces, placehash(place, own)))
            placed.emplace_back(place, static_cast<std::uint32_t>(j));
    }
    std::sort(placed.begin(), placed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        int c = ownname(a.second).compare(ownname(b.second));
        return c != 0 ? c < 0 : a.second < b.second;
    });

    // Copies that share a place: within each run of one fingerprint, the ones of the same
    // place, each told with the first of them.
    struct member {
        std::uint32_t place;
        std::string own;
        std::uint32_t index;
        bool operator<(const member& m) const {
            if (place != m.place) return place < m.place;
            return own != m.own ? own < m.own : index < m.index;
        }
    };
    std::vector<member> members;
    for (std::size_t run = 0; run < copyplaces.size();) {
        std::size_t end = run + 1;
        while (end < copyplaces.size() && (copyplaces[end] >> 32) == (copyplaces[run] >> 32)) ++end;
        if (end - run > 1) {
            members.clear();
            for (std::size_t m = run; m < end; ++m) {
                auto i = static_cast<std::uint32_t>(copyplaces[m]);
                std::string c = copyof(i);
                auto [folder, own] = folderandname(c);
                members.push_back({folderplace(folder), std::string(own), i});
            }
            std::sort(members.begin(), members.end());
            for (std::size_t same = 0; same < members.size();) {
                std::size_t last = same + 1;
                while (last < members.size() && members[last].place == members[same].place &&
                       members[last].own == members[same].own)
                    ++last;
                for (std::size_t m = same; m < last && last - same > 1; ++m)
                    sharing.emplace_back(members[m].index, members[same].index);
                same = last;
            }
        }
        run = end;
    }
    std::sort(sharing.begin(), sharing.end());

    // The folded places, sorted, in the room of the places: each copy's made again.
    std::vector<std::uint64_t>& folded = copyplaces;
    for (std::uint64_t& e : folded) {
        auto i = static_cast<std::uint32_t>(e);
        std::string c = copyof(i);
        auto [folder, own] = folderandname(c);
        e = pair64(foldedplace(folderplace(folder), own), i);
    }
    std::sort(folded.begin(), folded.end());
    for (std::size_t j = 0; j < n; ++j) {
        if (std::string_view(names[j]) == "-") continue;
        auto [folder, own] = folderandname(names[j]);
        if (std::uint32_t f = foldedplace(folderplace(folder), own); holds(folded, f))
            foldeddocuments.push_back(pair64(f, static_cast<std::uint32_t>(j)));
    }
    std::sort(foldeddocuments.begin(), foldeddocuments.end());
    // Only copies whose folded place another copy shares are ever looked at as copies.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        bool before = i > 0 && (folded[i - 1] >> 32) == (folded[i] >> 32);
        bool after = i + 1 < folded.size() && (folded[i + 1] >> 32) == (folded[i] >> 32);
        if (before || after) folded[kept++] = folded[i];
    }
    foldedcopies.assign(folded.begin(), folded.begin() + static_cast<std::ptrdiff_t>(kept));
    std::vector<std::uint64_t>().swap(copyplaces);
}

void namedfiles::lookedat(std::size_t index, const struct stat* found) {
    if (looked || index != toldupto) return;
    documentprints.reserve(names.size());
    if (found != nullptr) documentprints.append(fingerprint(identityof(*found)), index);
    if (++toldupto < names.size()) return;
    documentprints.sort();
    looked = true;
}

void namedfiles::lookatdocuments() {
    looked = true;
    // Told in part only: looked at afresh.
    documentprints = printlist{};
    documentprints.reserve(names.size());
    for (std::size_t j = 0; j < names.size(); ++j) {
        struct stat st {};
        if (std::string_view(names[j]) != "-" && ::stat(names[j], &st) == 0)
            documentprints.append(fingerprint(identityof(st)), j);
    }
    documentprints.sort();
}

bool namedfiles::samedocument(std::size_t index, const fileidentity& file) const {
    struct stat st {};
    return ::stat(names[index], &st) == 0 && identityof(st) == file;
}

// lstat, unlike the look at a document: a link now standing at the copy's name is not taken for
// the file it leads to.
bool namedfiles::samecopy(std::size_t index, const fileidentity& file) const {
    struct stat st {};
    return ::lstat(copyof(index).c_str(), &st) == 0 && identityof(st) == file;
}

namedfiles::owner namedfiles::find(std::size_t index, const std::string& copy,
                                   const fileidentity& there) {
    const std::size_t none = SIZE_MAX;
    // Named, not bound: the look-ups below take them into lambdas.
    const auto split = folderandname(copy);
    const std::string_view own = split.second;
    const std::uint32_t place = folderplace(split.first);

    // A document of the same place, or the same file: the first of them. A fingerprint
    // leads to the document, which is looked at again.
    std::size_t document = none;
    auto samefrom = std::partition_point(placed.begin(), placed.end(), [&](const auto& e) {
        return e.first < place || (e.first == place && ownname(e.second) < own);
    });
    for (auto at = samefrom;
         at != placed.end() && at->first == place && ownname(at->second) == own; ++at) {
        if (at->second != index) {
            document = at->second;
            break;
        }
    }
    if (known(there)) {
        if (!looked) lookatdocuments();
        std::uint32_t print = fingerprint(there);
        documentprints.candidates(print, [&](std::size_t j) {
            if (j >= document) return false;
            if (j != index && samedocument(j, there)) {
                document = j;
                return false;
            }
            return true;
        });
    }
    // Names that differ only in case, where the copy's name is taken: the folder is asked.
    struct stat copied {};
    int lookedatcopy = 0;  // 1 when copied holds what lstat found, -1 when it found nothing
    auto copylooked = [&] {
        if (lookedatcopy == 0) lookedatcopy = ::lstat(copy.c_str(), &copied) == 0 ? 1 : -1;
        return lookedatcopy > 0;
    };
    const std::uint32_t folded = known(there) ? foldedplace(place, own) : 0;
    if (known(there)) {
        for (auto at = std::lower_bound(foldeddocuments.begin(), foldeddocuments.end(), pair64(folded, 0));
             at != foldeddocuments.end() && (*at >> 32) == folded; ++at) {
            auto j = static_cast<std::uint32_t>(*at);
            if (j >= document) break;
            struct stat st {};
            if (j != index && copylooked() && ::stat(names[j], &st) == 0 &&
                maybeonefile(copy, copied, names[j], st, folding)) {
                document = j;
                break;
            }
        }
    }
    if (document != none) return {owner::document, document};

    // A copy claimed before, of the same place or the same file: the first of them.
    std::size_t copyowner = none;
    auto mine = std::lower_bound(sharing.begin(), sharing.end(),
                                 indexpair(static_cast<std::uint32_t>(index), 0));
    if (mine != sharing.end() && mine->first == index) {
        std::uint32_t first = mine->second;
        for (auto at = std::lower_bound(sharing.begin(), sharing.end(), indexpair(first, 0));
             at != sharing.end() && at->first < index; ++at) {
            if (at->second == first && claimed[at->first]) {
                copyowner = at->first;
                break;
            }
        }
    }
    if (known(there)) {
        std::uint32_t print = fingerprint(there);
        copyprints.candidates(print, [&](std::size_t k) {
            if (k < copyowner && samecopy(k, there)) copyowner = k;
            return true;
        });
    }
    if (known(there)) {
        for (auto at = std::lower_bound(foldedcopies.begin(), foldedcopies.end(), pair64(folded, 0));
             at != foldedcopies.end() && (*at >> 32) == folded; ++at) {
            auto k = static_cast<std::uint32_t>(*at);
            if (k >= copyowner || k >= index) break;
            struct stat st {};
            std::string other = copyof(k);
            if (claimed[k] && copylooked() && ::lstat(other.c_str(), &st) == 0 &&
                maybeonefile(copy, copied, other, st, folding)) {
                copyowner = k;
                break;
            }
        }
    }
    if (copyowner != none) return {owner::copy, copyowner};
    return {};
}

void namedfiles::claim(std::size_t index) { claimed[index] = true; }

// Adds the copy to the search by file, which does not ask whether it was claimed; claim serves the
// search by name.
void namedfiles::identify(std::size_t index, const fileidentity& file) {
    if (!known(file)) return;
    copyprints.reserve(names.size());
    copyprints.add(fingerprint(file), index);
}

void printlist::reserve(std::size_t count) {
    if (small.capacity() != 0 || large.capacity() != 0) return;
    indexbits = 1;
    while (indexbits < 64 && (std::uint64_t{1} << indexbits) < count) ++indexbits;
    narrow = indexbits <= 16;
    // As many recent ones as the moves of merging them into the whole list are worth:
    // sqrt(64 * count), the cost of the two merges being then alike.
    while (recentmost * recentmost < 64 * static_cast<std::uint64_t>(count)) recentmost *= 2;
    if (narrow) {
        keybits = 32 - indexbits;
        small.reserve(count);
    } else {
        indexbits = 32;
        keybits = 32;
        large.reserve(count);
    }
}

namespace {

// The sorted entries fresh[0, count) merged into the sorted list[from, to), which has room
// for them after it: list[from, to + count) is sorted then. From the end, so that each
// entry of the list moves once.
template <typename T>
void mergefromend(std::vector<T>& list, std::size_t from, std::size_t to, const T* fresh, std::size_t count) {
    std::size_t out = to + count;
    while (count > 0) {
        if (to > from && list[to - 1] > fresh[count - 1]) list[--out] = list[--to];
        else list[--out] = fresh[--count];
    }
}

}  // namespace

template <typename T>
void printlist::addto(std::vector<T>& list, std::uint32_t print, std::size_t index, bool merge) {
    T key = static_cast<T>(static_cast<T>(print) >> (32 - keybits)) << indexbits;
    list.push_back(key | static_cast<T>(index));
    // The newest wait unsorted until they are as many as this; then they are merged into
    // the recent ones.
    constexpr std::size_t waiting = 64;
    std::size_t unsorted = list.size() - sortedcount;
    if (!merge || unsorted < waiting) return;
    auto sorted = list.begin() + static_cast<std::ptrdiff_t>(sortedcount);
    std::sort(sorted, list.end());
    T fresh[waiting];
    std::copy(sorted, list.end(), fresh);
    mergefromend(list, wholecount, sortedcount, fresh, unsorted);
    sortedcount = list.size();
    if (sortedcount - wholecount < recentmost) return;
    std::vector<T> recent(list.begin() + static_cast<std::ptrdiff_t>(wholecount), list.end());
    mergefromend(list, 0, wholecount, recent.data(), recent.size());
    wholecount = sortedcount;
}

template <typename T>
void printlist::sortlist(std::vector<T>& list) {
    std::sort(list.begin(), list.end());
    wholecount = sortedcount = list.size();
}

void printlist::add(std::uint32_t print, std::size_t index) {
    if (narrow) addto(small, print, index, true);
    else addto(large, print, index, true);
}

// For filling a list in one go: nothing is merged on the way, and sort must follow to put the
// entries in order.
void printlist::append(std::uint32_t print, std::size_t index) {
    if (narrow) addto(small, print, index, false);
    else addto(large, print, index, false);
}

void printlist::sort() {
    if (narrow) sortlist(small);
    else sortlist(large);
}
