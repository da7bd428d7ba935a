#include "AcceptLanguage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace share {
namespace {

constexpr std::array<std::string_view, 7> Offered{"es", "en", "fr", "de", "it", "pt-BR", "ca"};

std::string_view chosen(std::string_view header) { return Offered[AcceptLanguage::choose(header, Offered)]; }

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(AcceptLanguageTest, TheReaderGetsTheClosestOfOurLanguagesByWeightOrElseSpanish) {
    struct Case {
        std::string header;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", "es"},
        {"de", "de"},
        {"en-US,en;q=0.9", "en"},
        {"pt-BR", "pt-BR"},
        {"pt", "pt-BR"},
        {"pt-PT", "pt-BR"},
        {"ca-ES", "ca"},
        {"de-CH", "de"},
        {"DE-ch", "de"},
        {"zh-Hant-TW, fr", "fr"},
        // Weights first, the header's order among equals.
        {"fr;q=0.5, it", "it"},
        {"fr;q=0.001, de;q=0.002", "de"},
        {"fr;q=1.000, de", "fr"},
        {"de;q=0.8, fr;q=0.80", "de"},
        {"de-CH;q=0.9, fr;q=0.5, de;q=0.1", "de"},
        // None of ours.
        {"ja, ko", "es"},
        {"ja, fr;q=0.1", "fr"},
        // Any: the first of ours not refused.
        {"*", "es"},
        {"es;q=0, *", "en"},
        {"es;q=0, en;q=0, *;q=0.5", "fr"},
        // A weight of 0 refuses a language and its regions, not its neighbours.
        {"en;q=0", "es"},
        {"de;q=0, de-CH", "es"},
        {"pt;q=0, pt-BR", "es"},
        {"pt-PT;q=0, pt", "pt-BR"},
        {"*;q=0", "es"},
        // Malformed ranges are passed over, the rest still count.
        {"de;q=2, fr;q=0.1", "fr"},
        {"de;q=1.5, fr;q=0.1", "fr"},
        {"de;q=0.1234, fr;q=0.1", "fr"},
        {"de;q=-1, fr;q=0.1", "fr"},
        {"de;q=, fr;q=0.1", "fr"},
        {"de;x=1, fr;q=0.1", "fr"},
        {"de;q=0.5;q=0.6, fr;q=0.1", "fr"},
        {"de_DE, fr;q=0.1", "fr"},
        {"1de, fr;q=0.1", "fr"},
        {"abcdefghi, fr;q=0.1", "fr"},
        {"de-, fr;q=0.1", "fr"},
        {"d\xc3\xa9, fr;q=0.1", "fr"},
        {std::string("de\0, fr;q=0.1", 13), "fr"},
        // Spaces and empty elements as the list allows them.
        {" \t de \t ", "de"},
        {"de ; Q=0.5 , fr;q=0.1", "de"},
        {",,, de", "de"},
        {";;;", "es"},
        // Bounded: what lies past the first bytes or ranges does not count.
        {std::string(1 << 20, ',') + "de", "es"},
        {"de," + std::string(100000, 'a'), "de"},
        {repeated("ja, ", 31) + "de", "de"},
        {repeated("ja, ", 32) + "de", "es"},
        {repeated("de;q=0.5;x", 50000) + ", fr", "es"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chosen(c.header), c.expected) << c.header.substr(0, 60);
    }
}

TEST(AcceptLanguageTest, RangesKeepTheirOrderAndTheirWeightInThousandths) {
    const auto ranges = AcceptLanguage::ranges("de-CH, de;q=0.9, nada;q=7, *;q=0.05, en;q=0.");
    ASSERT_EQ(ranges.size(), 4u);
    const std::pair<std::string_view, int> expected[] = {{"de-CH", 1000}, {"de", 900}, {"*", 50}, {"en", 0}};
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_EQ(ranges[i].tag, expected[i].first);
        EXPECT_EQ(ranges[i].weight, expected[i].second);
    }
    EXPECT_LE(AcceptLanguage::ranges(repeated("de,", 100000)).size(), AcceptLanguage::MaxRanges);
}

}  // namespace
}  // namespace share
