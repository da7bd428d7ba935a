#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace smudge {

// Standard Base64 (RFC 4648 alphabet, "=" padding) that can be fed in several calls. Each call
// pads its own last group; with insertNewLines a line feed follows every 76th character of the
// output, counted across calls until the encoder is reset.
class Base64Encoder {
public:
    static constexpr const char* CHARSET_UTF_8 = "UTF-8";
    static inline int newLine = 10;  // the line-break character code, shared by every encoder

    bool insertNewLines = true;

    // A length of 0 means up to the end; a length running past the end stops there.
    void encodeBytes(const std::vector<std::uint8_t>& bytes, std::size_t offset = 0, std::size_t length = 0);
    // The same over the characters of a text, each taken as the low 8 bits of its code point;
    // offset and length count characters.
    void encode(const std::string& text, std::size_t offset = 0, std::size_t length = 0);
    void encodeUTFBytes(const std::string& text);

    // Everything encoded so far; the encoder starts over.
    std::string toString();
    std::string flush() { return toString(); }
    // Everything encoded so far; the line count goes on, so later output continues the lines.
    std::string drain();
    void reset();

private:
    void encodeRange(const std::uint8_t* data, std::size_t size);
    void put(char c);

    std::string output_;
    int lineLength_ = 0;
};

}  // namespace smudge
