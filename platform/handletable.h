// The drives' table of open files. A handle is the index of its entry; an entry that has
// become free is given to the next file before the table grows. An entry says whether it
// is free (free()).
#pragma once

#include <cstddef>
#include <vector>

template <class entry>
class handletable {
public:
    // The handle of a free entry, reset for another file: the first free one, else one made
    // at the end. Throws std::bad_alloc.
    int take() {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].free()) {
                entries[i] = entry{};
                return static_cast<int>(i);
            }
        }
        entries.emplace_back();
        return static_cast<int>(entries.size() - 1);
    }

    // The entry of a handle in use, or null for any other number.
    entry* inuse(int handle) {
        if (handle < 0 || static_cast<std::size_t>(handle) >= entries.size()) return nullptr;
        entry& e = entries[static_cast<std::size_t>(handle)];
        return e.free() ? nullptr : &e;
    }

    // A handle's entry, whether in use or not; handle must be one the table gave.
    entry& operator[](int handle) { return entries[static_cast<std::size_t>(handle)]; }

    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<entry> entries;
};
