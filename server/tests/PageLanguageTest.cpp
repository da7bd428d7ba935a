#include "PageLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace share {
namespace {

// Each language's pages are whole: every word there, the terms headed by the title the pages link by.
TEST(PageLanguageTest, EveryPageLanguageHasItsWordsAndItsTerms) {
    for (const PageLanguage& language : PageLanguage::all()) {
        SCOPED_TRACE(language.tag);
        for (const char* words :
             {language.terms, language.termsTitle, language.untitled, language.sharedBy,
              language.notFoundTitle, language.notFoundText, language.goneTitle, language.goneText})
            EXPECT_NE(std::string_view(words), "");
        EXPECT_NE(std::string_view(language.terms).find(std::string("<h1>") + language.termsTitle + "</h1>"),
                  std::string_view::npos);
        EXPECT_EQ(&PageLanguage::forReader(language.tag), &language);
    }
    EXPECT_STREQ(PageLanguage::all().front().tag, "es");
}

}  // namespace
}  // namespace share
