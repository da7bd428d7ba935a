#include "Base64.h"

#include <array>
#include <cstdint>

namespace share {
namespace {

constexpr std::int8_t Skip = -2, Invalid = -1, Padding = 64;

// Each byte's value in the alphabet, or what it is when it is none.
constexpr std::array<std::int8_t, 256> values() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = Invalid;
    for (int c = 'A'; c <= 'Z'; ++c) table[std::size_t(c)] = std::int8_t(c - 'A');
    for (int c = 'a'; c <= 'z'; ++c) table[std::size_t(c)] = std::int8_t(c - 'a' + 26);
    for (int c = '0'; c <= '9'; ++c) table[std::size_t(c)] = std::int8_t(c - '0' + 52);
    table['+'] = 62;
    table['/'] = 63;
    table['\n'] = table['\r'] = Skip;
    table['='] = Padding;
    return table;
}

constexpr auto Values = values();

}  // namespace

std::optional<std::string> decodeBase64(const std::string& text) {
    std::string out(text.size() / 4 * 3 + 3, '\0');
    char* next = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::uint32_t group = 0;
    int count = 0;    // characters of the current group
    int padding = 0;  // "=" seen; only more "=" and line breaks may follow
    for (std::size_t i = 0; i < size;) {
        // Four characters of the alphabet, the bulk of any text, go across as one group.
        if (count == 0 && padding == 0 && i + 4 <= size) {
            const int a = Values[in[i]], b = Values[in[i + 1]], c = Values[in[i + 2]], d = Values[in[i + 3]];
            if (unsigned(a | b | c | d) < 64) {
                const auto whole = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 |
                                   std::uint32_t(d);
                *next++ = char(whole >> 16);
                *next++ = char((whole >> 8) & 0xFF);
                *next++ = char(whole & 0xFF);
                i += 4;
                continue;
            }
        }
        const std::int8_t v = Values[in[i++]];
        if (v == Skip) continue;
        if (v == Padding) {
            ++padding;
            group <<= 6;
        } else {
            if (v < 0 || padding > 0) return std::nullopt;
            group = (group << 6) | std::uint32_t(v);
        }
        if (++count < 4) continue;
        if (padding > 2) return std::nullopt;
        *next++ = char((group >> 16) & 0xFF);
        if (padding < 2) *next++ = char((group >> 8) & 0xFF);
        if (padding < 1) *next++ = char(group & 0xFF);
        group = 0;
        count = 0;
        if (padding > 0) padding = 3;  // the group that carried padding was the last one
    }
    if (count != 0) return std::nullopt;
    out.resize(std::size_t(next - out.data()));
    return out;
}

}  // namespace share
