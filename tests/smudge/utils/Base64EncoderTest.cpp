/*
 * Checks the Base64 encoder against the coreutils program and against worked results for padding,
 * line breaks, partial input and text. An encoder gathers output over several calls; drain() hands
 * out what is there and keeps the position in the line, while toString() also starts a new line
 * count.
 */
#include "smudge/utils/Base64Encoder.h"

#include "smudge/utils/StorageDirFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace smudge {
namespace {

// A new encoder each time, so the line count starts at zero.
std::string encodeAll(const std::vector<std::uint8_t>& bytes) {
    Base64Encoder encoder;
    encoder.encodeBytes(bytes);
    return encoder.toString();
}

// If the command cannot be started the result is empty, which then fails the comparison for every
// length above zero.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

class Base64AgainstCoreutils : public testing::StorageDirFixture {};

// coreutils always ends a non-empty text with a line feed; ours only when the last line is full.
TEST_F(Base64AgainstCoreutils, MatchesBase64WrappedAt76ForEveryLengthUpTo200) {
    // A fixed seed gives the same bytes on every run, so a failing length can be repeated.
    std::mt19937 random(20240611);
    auto input = dir_ / "input.bin";
    for (std::size_t length = 0; length <= 200; ++length) {
        std::vector<std::uint8_t> bytes(length);
        for (auto& b : bytes) b = std::uint8_t(random());
        writeFile(input, bytes);
        std::string expected = run("base64 -w 76 '" + input.string() + "'");
        std::string ours = encodeAll(bytes);
        // At 57 bytes the text is one full line and already ends in a line feed; at 58 it ends in
        // "AA==" and needs one added. At length 0 both sides are empty.
        if (!ours.empty() && ours.back() != '\n') ours.push_back('\n');
        ASSERT_EQ(ours, expected) << length << " bytes";
    }
}

TEST(Base64Encoder, PadsTheLastGroupAndBreaksLinesAfterEvery76thCharacter) {
    struct Case {
        std::size_t length;
        std::string expected;
    };
    // 57 bytes make 19 groups of 4 characters, exactly 76, so the break falls there even when
    // nothing follows.
    const std::string line(76, 'A');
    const Case cases[] = {
        {0, ""},
        {1, "AA=="},
        {2, "AAA="},
        {3, "AAAA"},
        {57, line + "\n"},
        {58, line + "\nAA=="},
        {114, line + "\n" + line + "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeAll(std::vector<std::uint8_t>(c.length, 0)), c.expected) << c.length << " bytes";
    }
}

TEST(Base64Encoder, EachCallPadsItsOwnGroupWhileTheLineCountCarriesOn) {
    Base64Encoder encoder;
    encoder.encodeBytes({'M'});
    encoder.encodeBytes({'a', 'n'});
    EXPECT_EQ(encoder.drain(), "TQ==YW4=");

    // 8 characters are on the line already: 17 groups more make 76, and the break follows.
    encoder.encodeBytes(std::vector<std::uint8_t>(51, 0));
    std::string drained = encoder.drain();
    EXPECT_EQ(drained, std::string(68, 'A') + "\n");

    // The line before was full, so these 4 characters start a new one. Had toString() kept the
    // count, the 76 characters that follow would be broken after 72.
    encoder.encodeBytes({0, 0, 0});
    EXPECT_EQ(encoder.toString(), "AAAA");
    encoder.encodeBytes(std::vector<std::uint8_t>(57, 0));
    EXPECT_EQ(encoder.toString(), std::string(76, 'A') + "\n") << "toString starts the lines over";
}

TEST(Base64Encoder, WithoutNewLinesWritesOneLine) {
    Base64Encoder encoder;
    encoder.insertNewLines = false;
    // 300 bytes are 100 groups, and six set bits encode as "/".
    encoder.encodeBytes(std::vector<std::uint8_t>(300, 0xFF));
    EXPECT_EQ(encoder.toString(), std::string(400, '/'));
}

TEST(Base64Encoder, OffsetAndLengthSelectAPartOfTheInput) {
    struct Case {
        std::size_t offset;
        std::size_t length;
        std::string expected;
    };
    const std::vector<std::uint8_t> bytes = {'x', 'M', 'a', 'n', 'y'};
    const Case cases[] = {
        {1, 3, "TWFu"},      // "Man"
        {1, 0, "TWFueQ=="},  // 0: up to the end
        {3, 99, "bnk="},     // past the end: stops there
        {5, 0, ""},         {9, 1, ""},
    };
    for (const auto& c : cases) {
        Base64Encoder encoder;
        encoder.encodeBytes(bytes, c.offset, c.length);
        EXPECT_EQ(encoder.toString(), c.expected) << c.offset << "+" << c.length;
    }
}

TEST(Base64Encoder, TextsEncodeTheirCharactersLowByteOrTheirUtf8Bytes) {
    Base64Encoder encoder;
    encoder.encode("año");  // a, 0xF1, o
    EXPECT_EQ(encoder.toString(), "YfFv");
    // Offset and length count characters, not UTF-8 bytes: character 1 is 0xF1, giving "8Q==",
    // where byte 1 would be 0xC3 and give "ww==".
    encoder.encode("año", 1, 1);
    EXPECT_EQ(encoder.toString(), "8Q==");
    encoder.encodeUTFBytes("año");  // a, 0xC3 0xB1, o
    EXPECT_EQ(encoder.toString(), "YcOxbw==");
}

}  // namespace
}  // namespace smudge
