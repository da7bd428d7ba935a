#include "FormDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace share {
namespace {

// How many of the eight bytes at `text`, in their order, come before the first "%" or "+".
std::size_t plainBytes(const char* text) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
    // The high bit of each byte that is zero, exact up to the first such byte.
    const auto zeros = [](std::uint64_t v) { return (v - Ones) & ~v & Highs; };
    const std::uint64_t found = zeros(word ^ (Ones * '%')) | zeros(word ^ (Ones * '+'));
    if (found == 0) return sizeof word;
    if constexpr (std::endian::native == std::endian::little) return std::size_t(std::countr_zero(found)) / 8;
    return std::size_t(std::countl_zero(found)) / 8;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> FormDecoder::unescape(std::string_view text) {
    std::string out(text.size(), '\0');
    char* next = out.data();
    for (std::size_t i = 0; i < text.size();) {
        // Between escapes (in Base64, one every twenty characters or so) bytes go eight at a time;
        // the output never runs ahead of the input, so the eight always fit.
        if (i + 8 <= text.size()) {
            const std::size_t plain = plainBytes(text.data() + i);
            std::memcpy(next, text.data() + i, 8);
            next += plain;
            i += plain;
            if (plain == 8) continue;
        }
        const char c = text[i];
        if (c == '+') {
            *next++ = ' ';
            ++i;
        } else if (c != '%') {
            *next++ = c;
            ++i;
        } else {
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            *next++ = char(high * 16 + low);
            i += 3;
        }
    }
    out.resize(std::size_t(next - out.data()));
    return out;
}

std::optional<std::map<std::string, std::string>> FormDecoder::decode(
    std::string_view body, std::initializer_list<std::string_view> names) {
    std::size_t longest = 0;
    for (const auto name : names) longest = std::max(longest, name.size());
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Each character of a name is at most an escape of three.
        if (equals == std::string_view::npos || equals == 0 || equals > 3 * longest) return std::nullopt;
        auto name = unescape(pair.substr(0, equals));
        if (!name || std::find(names.begin(), names.end(), *name) == names.end()) return std::nullopt;
        auto value = unescape(pair.substr(equals + 1));
        if (!value || !fields.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
        start = end + 1;
    }
    return fields;
}

}  // namespace share
