#pragma once

#include <cstdint>
#include <vector>

namespace smudge {

// The 32-bit numbers in the headers of the app's own pixel files, most significant byte first.
class BigEndian final {
public:
    BigEndian() = delete;

    static void append(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
    }
    static std::uint32_t at(const std::uint8_t* bytes) {
        return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
               (std::uint32_t(bytes[2]) << 8) | bytes[3];
    }
};

}  // namespace smudge
