#include "smudge/services/TermsLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace smudge::testing {
namespace {

// A reader gets the terms in the app's language where the app carries them, else the Spanish, and
// asks the web host in that language before Spanish. A name that is no language's never becomes
// a path of its own.
TEST(TermsLanguageTest, TheOwnCopyAndTheLanguagesAskedFollowTheAppsLanguage) {
    const std::filesystem::path assets = std::string(SMUDGE_SOURCE_DIR) + "/assets";
    struct Case {
        std::string language;
        std::string acceptLanguage;
        std::string ownCopy;
    };
    const Case cases[] = {
        {"es", "es", "es.html"},
        {"en", "en, es;q=0.5", "en.html"},
        {"fr", "fr, es;q=0.5", "fr.html"},
        {"de", "de, es;q=0.5", "de.html"},
        {"it", "it, es;q=0.5", "it.html"},
        {"pt_BR", "pt-BR, es;q=0.5", "pt_BR.html"},
        {"ca", "ca, es;q=0.5", "ca.html"},
        // A language of no copy of ours: the host may have its terms in it.
        {"eu", "eu, es;q=0.5", "es.html"},
        {"", "es", "es.html"},
        {"../es", "es", "es.html"},
        {"de/../../x", "es", "es.html"},
        {"de-DE", "es", "es.html"},
        {"pt_br", "es", "es.html"},
        {"de, fr", "es", "es.html"},
        {"de\r\nX-Evil: 1", "es", "es.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const TermsLanguage terms(c.language);
        EXPECT_EQ(terms.acceptLanguage(), c.acceptLanguage);
        EXPECT_EQ(terms.ownCopy(assets), assets / "terms" / c.ownCopy);
    }
}

}  // namespace
}  // namespace smudge::testing
