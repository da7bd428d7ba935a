/*
 * Checks how the app picks its language and then speaks it. LanguageChoice::resolve gets a flag, a
 * ConfigFile over real files and a lookup function in place of the process's environment, and
 * answers with the language and the source that supplied it. The desktop's share of that decision
 * is also tested alone. LanguageChoice::apply is the step after: it loads a catalogue from a
 * folder named by a real environment variable and decides what text::tr returns. Log lines are
 * caught by capturing stderr around the call.
 */
#include "host/LanguageChoice.h"

#include "TestCatalogue.h"
#include "host/ConfigFile.h"
#include "text/Catalogue.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QTemporaryDir>

namespace host::testing {
namespace {

using Maybe = std::optional<std::string>;
using Variables = std::map<std::string, std::string>;

// The map is captured by value, so the returned function does not depend on the caller's map. A
// variable set to empty text counts as not set.
LanguageChoice::Environment environmentOf(const Variables& variables) {
    return [variables](const char* name) -> Maybe {
        const auto found = variables.find(name);
        if (found == variables.end() || found->second.empty()) return std::nullopt;
        return found->second;
    };
}

// Removing the old file first keeps one case's setting from reaching the next; with no language
// the file stays absent, which is itself a case to test.
void writeSettings(const std::filesystem::path& file, const Maybe& language) {
    std::filesystem::remove(file);
    if (!language) return;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[ui]\nlanguage=" << *language << "\n";
}

TEST(LanguageChoiceTest, TheFlagThenTheVariableThenTheSettingsThenTheDesktopElseSpanish) {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    const auto userFile = root / "home/smudge.conf";
    const auto systemFile = root / "school/smudge.conf";
    // Built once, before either file exists, while the loop rewrites both files for each case. The
    // cases pass only if values are read when asked for, not when the object is made.
    const ConfigFile config(userFile.string(), {systemFile.string()});
    const Maybe none;
    const Variables desktopInGerman{{"LANG", "de_DE.UTF-8"}};
    struct Case {
        const char* what;
        Maybe flag, user, system;
        Variables environment;
        std::string language;
        std::string source;
    };
    // A code the app does not speak only disqualifies its own source. With "deutsch" in the user's
    // file and "ca" in the system's, the answer is "ca", although a plain ConfigFile lookup would
    // stop at the user's file. A known language in another region still counts: "pt_PT" becomes
    // "pt_BR".
    const std::vector<Case> cases{
        {"every source",
         "fr",
         "it",
         "ca",
         {{"SMUDGE_LANGUAGE", "en"}, {"LANG", "de_DE.UTF-8"}},
         "fr",
         "--language"},
        {"no flag",
         none,
         "it",
         "ca",
         {{"SMUDGE_LANGUAGE", "en"}, {"LANG", "de_DE.UTF-8"}},
         "en",
         "SMUDGE_LANGUAGE"},
        {"the user's file", none, "it", "ca", desktopInGerman, "it", "the user's settings"},
        {"the school's file", none, none, "ca", desktopInGerman, "ca", "the system's settings"},
        {"the desktop", none, none, none, desktopInGerman, "de", "the desktop"},
        {"nothing at all", none, none, none, {}, "es", "the source texts"},
        {"a region the app lacks", "pt_PT", none, none, {}, "pt_BR", "--language"},
        {"Spanish by the flag over a German desktop", "es", none, none, desktopInGerman, "es", "--language"},
        {"an unknown flag passed over", "xx", "it", none, {}, "it", "the user's settings"},
        {"an unknown code alone", "tlh", none, none, {}, "es", "the source texts"},
        {"a slip in the user's file", none, "deutsch", "ca", {}, "ca", "the system's settings"},
        {"the tests' pseudo-language by the flag", "qps", "it", none, desktopInGerman, "qps", "--language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(userFile, c.user);
        writeSettings(systemFile, c.system);
        const auto choice = LanguageChoice::resolve(c.flag, config, environmentOf(c.environment));
        EXPECT_EQ(choice.language, c.language);
        EXPECT_EQ(choice.source, c.source);
    }
}

// gettext's order: LANGUAGE's list first, unless the locale is the plain C one; then LC_ALL,
// LC_MESSAGES and LANG, the first one set.
TEST(LanguageChoiceTest, TheDesktopsLanguageFollowsGettextsOrder) {
    struct Case {
        Variables environment;
        Maybe language;
    };
    // In "nl:sv:pt" the first two are not spoken, so pt is taken and becomes pt_BR; with "nl"
    // alone the locale's fr follows. LC_ALL of C.UTF-8 outranks LANG and makes the locale the
    // plain one, so LANGUAGE is ignored. It is ignored too when no locale variable is set.
    const std::vector<Case> cases{
        {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LC_MESSAGES", "it_IT.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "it"},
        {{{"LC_ALL", "de_CH.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {{{"LANGUAGE", "ca:en"}, {"LANG", "es_ES.UTF-8"}}, "ca"},
        {{{"LANGUAGE", "nl:sv:pt"}, {"LANG", "fr_FR.UTF-8"}}, "pt_BR"},
        {{{"LANGUAGE", "nl"}, {"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANGUAGE", "de"}, {"LANG", "C"}}, std::nullopt},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, std::nullopt},
        {{{"LANGUAGE", "de"}}, std::nullopt},
        {{{"LANG", "ja_JP.UTF-8"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string described;
        // The cases have no names, so their variables are joined into the label that a failure
        // prints.
        for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
        SCOPED_TRACE(described);
        EXPECT_EQ(LanguageChoice::desktopLanguage(environmentOf(c.environment)), c.language);
    }
}

TEST(LanguageChoiceTest, ACodeTheAppDoesNotSpeakIsPassedOverWithALogLine) {
    // A settings file that does not exist and an empty environment leave the flag as the only
    // source, so "es" must be the fallback to the source texts.
    const ConfigFile nothing(
        (std::filesystem::temp_directory_path() / "smudge-no-such-dir/smudge.conf").string(), {});
    ::testing::internal::CaptureStderr();
    const auto choice = LanguageChoice::resolve(std::string("klingon"), nothing, environmentOf({}));
    // This also ends the capture, so messages of the checks below reach the real stderr again.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(choice.language, "es");
    EXPECT_NE(log.find("Language klingon of --language passed over: not one the app speaks"),
              std::string::npos)
        << log;
}

// The catalogues come from $SMUDGE_LOCALE_DIR here; a language without one is Spanish, with a
// log line that names the file looked for.
TEST(LanguageChoiceTest, ALanguageIsSpokenFromItsCatalogueOrSpanishWhenItHasNone) {
    text::testing::CatalogueFolder folder;
    folder.add("de", {{"Salir", "Beenden"}});
    // LanguageChoice::apply takes no lookup function, so the real environment has to name the
    // folder before the first call.
    setenv(LanguageChoice::CatalogueFolderVariable, folder.path().c_str(), 1);
    EXPECT_TRUE(LanguageChoice::apply("de"));
    EXPECT_STREQ(text::tr("Salir"), "Beenden");

    ::testing::internal::CaptureStderr();
    // German is active at this point, so the call has to drop it as well as fail: afterwards the
    // language is "es" and tr gives back the Spanish key itself.
    EXPECT_FALSE(LanguageChoice::apply("fr"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Language fr not spoken: no catalogue " + folder.path() + "/fr/LC_MESSAGES/smudge.mo"),
              std::string::npos)
        << log;
    EXPECT_EQ(text::Catalogue::language(), "es");
    EXPECT_STREQ(text::tr("Salir"), "Salir");
    // Keeps this test's folder from being used by later tests in the same process.
    unsetenv(LanguageChoice::CatalogueFolderVariable);
}

}  // namespace
}  // namespace host::testing
