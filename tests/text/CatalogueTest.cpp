#include "text/Catalogue.h"

#include "TestCatalogue.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace text::testing {
namespace {

const Translations German{{"Salir", "Beenden"}, {"Versión %1", "Version %1"}};

class CatalogueTest : public ::testing::Test {
public:
    void TearDown() override { Catalogue::use(Catalogue::SourceLanguage, folder.path()); }

    CatalogueFolder folder;
};

// A machine with no locale but the plain ones (C, C.UTF-8, POSIX) still speaks the chosen language.
TEST_F(CatalogueTest, TheChosenCatalogueLoadsUnderThePlainCLocale) {
    std::setlocale(LC_MESSAGES, "C");
    folder.add("de", German);
    ASSERT_EQ(Catalogue::use("de", folder.path()), Catalogue::Outcome::Spoken);
    EXPECT_EQ(Catalogue::language(), "de");
    EXPECT_STREQ(tr("Salir"), "Beenden");
    EXPECT_EQ(fill(tr("Versión %1"), {"2.0"}), "Version 2.0");
    // A text the catalogue lacks reads as the source; an empty one never fetches its header.
    EXPECT_STREQ(tr("Sonido"), "Sonido");
    EXPECT_STREQ(tr(""), "");
    EXPECT_EQ(tr(std::string("Salir")), "Beenden");
}

TEST_F(CatalogueTest, SpanishReadsTheSourceTextsWhateverTheDesktopAsks) {
    folder.add("de", German);
    ASSERT_EQ(Catalogue::use("de", folder.path()), Catalogue::Outcome::Spoken);
    ASSERT_STREQ(tr("Salir"), "Beenden");
    setenv("LANGUAGE", "de", 1);
    ASSERT_EQ(Catalogue::use("es", folder.path()), Catalogue::Outcome::Spoken);
    EXPECT_EQ(Catalogue::language(), "es");
    EXPECT_STREQ(tr("Salir"), "Salir");
}

// The language changes while the app runs: the next text is looked up in the new catalogue.
TEST_F(CatalogueTest, AnotherLanguageIsSpokenFromTheNextTextOn) {
    folder.add("de", German);
    folder.add("fr", {{"Salir", "Quitter"}});
    ASSERT_EQ(Catalogue::use("de", folder.path()), Catalogue::Outcome::Spoken);
    EXPECT_STREQ(tr("Salir"), "Beenden");
    ASSERT_EQ(Catalogue::use("fr", folder.path()), Catalogue::Outcome::Spoken);
    EXPECT_STREQ(tr("Salir"), "Quitter");
}

TEST_F(CatalogueTest, ALanguageWithoutItsCatalogueLeavesTheAppSpeakingSpanish) {
    folder.add("de", German);
    ASSERT_EQ(Catalogue::use("de", folder.path()), Catalogue::Outcome::Spoken);
    EXPECT_EQ(Catalogue::use("it", folder.path()), Catalogue::Outcome::NoCatalogue);
    EXPECT_EQ(Catalogue::language(), "es");
    EXPECT_STREQ(tr("Salir"), "Salir");
}

}  // namespace
}  // namespace text::testing
