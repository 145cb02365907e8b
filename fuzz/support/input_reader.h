#pragma once
// Fixed-size pieces taken off the front of a fuzzer's input, in order.
// Example: with 5 bytes, take(an int32) then take(a byte) both succeed; a
// second take(a byte) fails and leaves its target as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace velmaroon::fuzz {

struct InputReader {
    const std::uint8_t* data;
    std::size_t size;

    // Copies the next sizeof out bytes into out; false when fewer remain.
    template <class T>
    bool take(T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (size < sizeof out) return false;
        std::memcpy(&out, data, sizeof out);
        data += sizeof out;
        size -= sizeof out;
        return true;
    }
};

}  // namespace velmaroon::fuzz
