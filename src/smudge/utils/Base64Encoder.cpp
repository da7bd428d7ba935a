/*
 * Collects Base64 text in output_ from bytes or text handed over in one or more calls. The encode
 * methods choose the bytes, encodeRange() turns each three of them into four characters, and put()
 * appends these and breaks the lines. lineLength_ carries the position in the current line from
 * call to call until reset().
 */
#include "smudge/utils/Base64Encoder.h"

#include <algorithm>

namespace smudge {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int LineLength = 76;

// The code points of a UTF-8 text; a byte that starts no valid sequence stands for itself.
std::vector<std::uint32_t> codePoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = std::uint8_t(text[i]);
        std::size_t extra = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // Strips the length marker from the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and the next
        // byte makes it (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        bool valid = i + extra < text.size();
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            auto next = std::uint8_t(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Only the lead byte is consumed, so the bytes after it are looked at afresh.
        if (!valid) {
            code = lead;
            extra = 0;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

}  // namespace

void Base64Encoder::encodeBytes(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                                std::size_t length) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (offset >= bytes.size()) return;
    std::size_t available = bytes.size() - offset;
    encodeRange(bytes.data() + offset, length == 0 ? available : std::min(length, available));
}

void Base64Encoder::encode(const std::string& text, std::size_t offset, std::size_t length) {
    auto codes = codePoints(text);
    if (offset >= codes.size()) return;
    std::size_t available = codes.size() - offset;
    std::size_t count = length == 0 ? available : std::min(length, available);
    std::vector<std::uint8_t> low(count);
    // U+20AC, for example, becomes the single byte 0xAC.
    for (std::size_t i = 0; i < count; ++i) low[i] = std::uint8_t(codes[offset + i]);
    encodeRange(low.data(), low.size());
}

void Base64Encoder::encodeUTFBytes(const std::string& text) {
    encodeRange(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string Base64Encoder::toString() {
    std::string text = std::move(output_);
    reset();
    return text;
}

std::string Base64Encoder::drain() {
    std::string text = std::move(output_);
    // A moved-from string has no guaranteed content, so it is cleared; lineLength_ stays as it is.
    output_.clear();
    return text;
}

void Base64Encoder::reset() {
    output_.clear();
    lineLength_ = 0;
}

void Base64Encoder::encodeRange(const std::uint8_t* data, std::size_t size) {
    // Four characters for each started group of three, plus the line feeds: 57 bytes give 76
    // characters and one line feed, and 78 are reserved.
    output_.reserve(output_.size() + (size + 2) / 3 * 4 * (LineLength + 1) / LineLength + 1);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        std::uint32_t group =
            (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
        put(Alphabet[(group >> 18) & 0x3F]);
        put(Alphabet[(group >> 12) & 0x3F]);
        put(Alphabet[(group >> 6) & 0x3F]);
        put(Alphabet[group & 0x3F]);
    }
    std::size_t rest = size - i;
    if (rest == 0) return;
    // One byte left gives two characters and "==", two give three and "=": the byte 0x4D alone
    // becomes "TQ==".
    std::uint32_t group = std::uint32_t(data[i]) << 16;
    if (rest == 2) group |= std::uint32_t(data[i + 1]) << 8;
    put(Alphabet[(group >> 18) & 0x3F]);
    put(Alphabet[(group >> 12) & 0x3F]);
    put(rest == 2 ? Alphabet[(group >> 6) & 0x3F] : '=');
    put('=');
}

void Base64Encoder::put(char c) {
    output_.push_back(c);
    // The break follows the 76th character at once, so text ending on a full line ends with a line
    // feed. Without insertNewLines the count stands still.
    if (insertNewLines && ++lineLength_ == LineLength) {
        output_.push_back(char(newLine));
        lineLength_ = 0;
    }
}

}  // namespace smudge
