// Bytes on the heap that are not filled in when made or grown: for the large buffers that are
// always written before they are read, so that growing one costs no pass over it and the
// pages a short document never reaches are never touched. Throws std::bad_alloc, as a vector
// grown would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

template <class byte>
class rawbytes {
    static_assert(std::is_trivial_v<byte> && sizeof(byte) == 1);

public:
    rawbytes() = default;
    rawbytes(const rawbytes& other) { *this = other; }
    rawbytes& operator=(const rawbytes& other) {
        if (this != &other) {
            std::unique_ptr<byte[]> copy(other.count == 0 ? nullptr : new byte[other.count]);
            if (other.count != 0) std::memcpy(copy.get(), other.bytes.get(), other.count);
            bytes = std::move(copy);
            count = other.count;
        }
        return *this;
    }
    rawbytes(rawbytes&& other) noexcept : bytes(std::move(other.bytes)), count(other.count) { other.count = 0; }
    rawbytes& operator=(rawbytes&& other) noexcept {
        bytes = std::move(other.bytes);
        count = other.count;
        other.count = 0;
        return *this;
    }

    byte* data() { return bytes.get(); }
    const byte* data() const { return bytes.get(); }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    // At least n bytes, the first keep of them as they were; those after them not filled in.
    void grow(std::size_t n, std::size_t keep) {
        if (n <= count) return;
        std::unique_ptr<byte[]> larger(new byte[n]);
        if (keep != 0) std::memcpy(larger.get(), bytes.get(), std::min(keep, count));
        bytes = std::move(larger);
        count = n;
    }

private:
    std::unique_ptr<byte[]> bytes;
    std::size_t count = 0;
};
