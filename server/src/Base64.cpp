#include "Base64.h"

#include <cstdint>

namespace share {
namespace {

int value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> decodeBase64(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;    // characters of the current group
    int padding = 0;  // "=" seen; only more "=" and line breaks may follow
    for (char c : text) {
        if (c == '\n' || c == '\r') continue;
        if (c == '=') {
            ++padding;
            ++count;
            group <<= 6;
        } else {
            const int v = value(c);
            if (v < 0 || padding > 0) return std::nullopt;
            group = (group << 6) | std::uint32_t(v);
            ++count;
        }
        if (count == 4) {
            if (padding > 2) return std::nullopt;
            out += char((group >> 16) & 0xFF);
            if (padding < 2) out += char((group >> 8) & 0xFF);
            if (padding < 1) out += char(group & 0xFF);
            group = 0;
            count = 0;
            if (padding > 0) padding = 3;  // the group that carried padding was the last one
        }
    }
    if (count != 0) return std::nullopt;
    return out;
}

}  // namespace share
