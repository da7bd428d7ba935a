/*
 * Checks, from tables of inputs and expected results, how a locale or code is matched to a
 * language on offer and how numbered places in a pattern are filled.
 */
#include "text/Languages.h"

#include "text/Translation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace text::testing {
namespace {

TEST(LanguagesTest, ALocaleOrCodeTakesTheNearestLanguageTheAppSpeaks) {
    struct Case {
        const char* code;
        std::optional<std::string> offered;
    };
    // Case, the separator, the encoding and the modifier do not count, and an unknown region falls
    // back on its language: pt_PT.UTF-8 gives pt_BR. The plain locales, an empty code and a lone
    // "d" give nullopt rather than a default.
    const std::vector<Case> cases{
        {"es", "es"},
        {"de", "de"},
        {"pt_BR", "pt_BR"},
        {"de_AT", "de"},
        {"fr_CA.UTF-8", "fr"},
        {"ca_ES.UTF-8@valencia", "ca"},
        {"en-GB", "en"},
        {"EN_us", "en"},
        {"pt_PT.UTF-8", "pt_BR"},
        {"pt", "pt_BR"},
        {"pt-br", "pt_BR"},
        {"es_MX.UTF-8", "es"},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"ja_JP.UTF-8", std::nullopt},
        {"../../etc", std::nullopt},
        {"d", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(offeredLanguage(c.code), c.offered);
    }
}

TEST(LanguagesTest, EveryLanguageIsOfferedByItsOwnCodeAndAskedForOnTheWebByItsTag) {
    // An exact code must win over any fallback, or a listed language could never be chosen.
    for (const auto& language : Languages) EXPECT_EQ(offeredLanguage(language.code), language.code);
    EXPECT_EQ(languageTag("pt_BR"), "pt-BR");
    EXPECT_EQ(languageTag("de"), "de");
}

TEST(LanguagesTest, APatternTakesItsValuesInThePlaceEachLanguagePutsThem) {
    struct Case {
        const char* pattern;
        std::vector<std::string> values;
        std::string filled;
    };
    // Values go in once and are not scanned again, so a value of "%2" stays as it is. A number
    // without a value, like %3 here, and a bare % are kept.
    const std::vector<Case> cases{
        {"Versión %1", {"1.4.0"}, "Versión 1.4.0"},
        {"%1 ya está abierto.", {"Smudge"}, "Smudge ya está abierto."},
        {"%2, %1", {"a", "b"}, "b, a"},
        {"100% %1", {"x"}, "100% x"},
        {"%1 %3", {"a"}, "a %3"},
        {"%1", {"%2"}, "%2"},
        {"fin %", {"x"}, "fin %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(fill(c.pattern, c.values), c.filled);
    }
}

}  // namespace
}  // namespace text::testing
