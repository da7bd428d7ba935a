/*
 * Opens the page for parents the way a user does, from the home screen's toolbar, and checks what
 * it draws, stores and gives back on closing. Time moves only through the fixture's `advance` and
 * `frames`, so a tap shows its full effect once enough frames have passed. A call to `start`
 * stands for a new run of the app: it asks the overridden factories for fresh settings, while the
 * settings file stays the same for the whole test. Environment variables and values such as
 * `soundThisRun` must therefore be set before `start`. Taps go to stage points, so an item has to
 * be where the page draws it.
 */
#include "smudge/views/ParentsInfoScreen.h"

#include "display/MovieClip.h"
#include "display/TextField.h"
#include "host/AppExit.h"
#include "TestCatalogue.h"
#include "host/ConfigFile.h"
#include "host/LanguageChoice.h"
#include "smudge/controls/ParentsToolbarChoices.h"
#include "smudge/services/LanguageSetting.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/SoundSetting.h"
#include "smudge/utils/UuidUtil.h"
#include "smudge/views/HomeScreen.h"
#include "smudge/views/IntroScreen.h"
#include "smudge/views/ViewsFixture.h"
#include "text/Catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace smudge::testing {
namespace {

class ParentsInfoScreenTest : public ViewsFixture {
public:
    // Undoes the state that outlives a test: catalogue, environment variable, settings folder and
    // sound switch. The base goes last because it shuts the framework down.
    void TearDown() override {
        text::Catalogue::use(text::Catalogue::SourceLanguage, "");
        unsetenv(host::LanguageChoice::CatalogueFolderVariable);
        std::filesystem::remove_all(configFolder);
        // The sound manager is one instance for the whole process, and a test may end in a silent
        // run.
        sounds().setOn(true);
        ViewsFixture::TearDown();
    }

    // Where this test keeps the app's settings.
    std::shared_ptr<host::ConfigFile> config() const {
        // Each call makes a new object on the same path, so the tests and the app's settings share
        // the file, not an object.
        return std::make_shared<host::ConfigFile>((configFolder / "smudge.conf").string(),
                                                  std::vector<std::string>{});
    }

    // Called from within `start`, so `soundThisRun` counts from the next start on. The base
    // `SetUp` has already started one run with sound.
    std::shared_ptr<SoundSetting> makeSoundSetting() override {
        return std::make_shared<SoundSetting>(config(), soundThisRun);
    }
    std::shared_ptr<LanguageSetting> makeLanguageSetting() override {
        return std::make_shared<LanguageSetting>(config());
    }

    // Every text shown under the object, in drawing order.
    static std::vector<std::string> texts(const display::DisplayObject& under) {
        // Depth first: a field's own text, then its children's in their order. Being in the tree
        // is what counts here; visibility is not looked at.
        std::vector<std::string> found;
        if (auto field = dynamic_cast<const display::TextField*>(&under)) found.push_back(field->text());
        if (auto container = dynamic_cast<const display::DisplayObjectContainer*>(&under))
            for (const auto& child : container->children())
                for (auto& text : texts(*child)) found.push_back(std::move(text));
        return found;
    }
    // Compares whole field texts: "Version" alone would not match a field that reads "Version
    // 1.0.0".
    static bool shows(const display::DisplayObject& under, const std::string& text) {
        const auto all = texts(under);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Looks exactly two levels below the content: a container among its children, then that
    // container's child named, say, "language_de". Null if either is absent.
    static std::shared_ptr<display::DisplayObject> languageItem(const ParentsInfoScreen& page,
                                                                const std::string& language) {
        auto content =
            std::dynamic_pointer_cast<display::DisplayObjectContainer>(findAsset(page, "ParentsInfoContent"));
        for (const auto& child :
             content ? content->children() : std::vector<std::shared_ptr<display::DisplayObject>>{})
            if (auto list = std::dynamic_pointer_cast<display::DisplayObjectContainer>(child))
                if (auto item = list->getChildByName("language_" + language)) return item;
        return nullptr;
    }

    // The page as the parents' button of the home screen opens it.
    std::shared_ptr<ParentsInfoScreen> openFromHome() {
        // Leaves the new screen in `home` for later comparison. The 1.4 seconds make 56 frames
        // before the toolbar is tapped. The page is already the current screen right after the
        // tap; the last half second lets it settle. Null comes back if the tap opened something
        // else.
        navigator()->pushWithTransitionAction<HomeScreen>(IntroScreen::FromIntroAction);
        home = current<HomeScreen>();
        advance(1.4);
        tapToolbarItem(home, "parents");
        auto page = current<ParentsInfoScreen>();
        advance(0.5);
        return page;
    }

    std::shared_ptr<HomeScreen> home;
    bool soundThisRun = true;  // for the runs started from now on
    // Unique for each test, as GoogleTest builds a new fixture object for each one, and constant
    // within it, so a later run finds what an earlier one stored.
    const std::filesystem::path configFolder =
        std::filesystem::temp_directory_path() / ("smudge-parents-" + UuidUtil::create());
};

TEST_F(ParentsInfoScreenTest, ThePageShowsTheAppsVersionInItsOwnColours) {
    start({.appVersion = "2.4.1"});
    std::vector<std::string> tracked;
    // Subscribed after `start` and before the page opens, so the page's own navigation is the last
    // name recorded.
    navigator()->onNavigatedTo().subscribe([&](const std::shared_ptr<kestrel::IViewScreen>& screen) {
        tracked.push_back(screen->trackingName());
    });
    auto page = openFromHome();
    ASSERT_TRUE(page);
    EXPECT_EQ(tracked.back(), "For parents");

    auto content = findAsset(*page, "ParentsInfoContent");
    ASSERT_TRUE(content);
    auto version = std::dynamic_pointer_cast<display::DisplayObjectContainer>(content)
                       ->getChildByNameAs<display::TextField>("version");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), "Versión 2.4.1");

    // In proportion, inside the area below the toolbar and in its middle.
    auto b = content->getBounds(stage.get());
    // On the 1024 x 768 stage the toolbar takes the top 60, leaving 708: the middle is at 512
    // across and 60 + 354 = 414 down.
    EXPECT_GE(b.y, 60 - 1e-9);
    EXPECT_LE(b.bottom(), 768 + 1e-9);
    EXPECT_NEAR(b.x + b.width / 2, 512, 1e-9);
    EXPECT_NEAR(b.y + b.height / 2, 60 + 708 / 2.0, 1e-9);

    // One point inside the toolbar's 60 pixels, one below it near the left edge, beside the
    // centred content.
    EXPECT_EQ(pixel({500, 30}), ParentsInfoScreen::ToolbarColor);
    EXPECT_EQ(pixel({10, 400}), ParentsInfoScreen::PageColor);
    EXPECT_TRUE(page->navigationToolbar()->hasItem("close"));
}

TEST_F(ParentsInfoScreenTest, TheCloseButtonOrTheBackKeyGivesTheHomeScreenBackAsItWas) {
    enum class Way { CloseButton, BackKey };
    for (auto way : {Way::CloseButton, Way::BackKey}) {
        SCOPED_TRACE(int(way));
        // A fresh run for each way, so the second does not inherit the first one's screens.
        start({});
        auto page = openFromHome();
        if (way == Way::CloseButton)
            tapToolbarItem(page, "close");
        else
            stage->keyDown(display::Key::Back);
        advance(0.5);
        // The same object as before, not a new home screen: it was kept beneath the page.
        EXPECT_EQ(navigator()->currentScreen(), home);
        EXPECT_EQ(navigator()->stack().size(), 1u);
        // The test still holds the page, so its removal shows in the missing parent. Home must
        // also be back in place and take taps again.
        EXPECT_EQ(page->parent(), nullptr);
        EXPECT_EQ(home->y(), 0);
        EXPECT_TRUE(home->mouseChildren());
        // The music gets three more seconds to be back at full volume.
        advance(3);
        EXPECT_DOUBLE_EQ(sounds().getSoundVolume(HomeScreen::MusicSound), 1);
    }
}

// The sound switch silences music and effects together and is remembered by the next run; a run
// without sound leaves the remembered choice alone.
TEST_F(ParentsInfoScreenTest, TheSoundSwitchIsRememberedBetweenRuns) {
    // The flag has to be set first, since `start` builds the sound setting from it.
    auto runWith = [&](bool allowed) {
        soundThisRun = allowed;
        start({});
        return openFromHome();
    };
    auto frameOfSwitch = [](const ParentsInfoScreen& page) {
        auto button = std::dynamic_pointer_cast<display::MovieClip>(
            page.navigationToolbar()->getItem(ParentsToolbarChoices::SoundItem));
        return button ? button->currentLabel() : "<none>";
    };

    auto page = runWith(true);
    EXPECT_TRUE(sounds().on());
    EXPECT_EQ(frameOfSwitch(*page), "on");
    tapToolbarItem(page, ParentsToolbarChoices::SoundItem);
    EXPECT_FALSE(sounds().on());
    EXPECT_EQ(frameOfSwitch(*page), "off");
    // Still the parents' page: the switch does not close it.
    EXPECT_EQ(current<ParentsInfoScreen>(), page);

    // Sound is allowed in this run, so the silence can only come from the choice stored by the
    // last one.
    page = runWith(true);
    EXPECT_FALSE(sounds().on());
    EXPECT_EQ(frameOfSwitch(*page), "off");
    tapToolbarItem(page, ParentsToolbarChoices::SoundItem);
    EXPECT_TRUE(sounds().on());
    EXPECT_EQ(config()->value(SoundSetting::Key), "true");

    // The reverse case: the stored choice is on, but the run has no sound. The switch shows "off"
    // while the file keeps "true".
    page = runWith(false);
    EXPECT_FALSE(sounds().on());
    EXPECT_EQ(frameOfSwitch(*page), "off");
    EXPECT_EQ(config()->value(SoundSetting::Key), "true");
}

// A child finds "Salir" as easily as a parent does: it asks the gate first, with no terms.
TEST_F(ParentsInfoScreenTest, SalirAsksTheAppToEndBehindTheParentalGate) {
    // The request is a flag of the whole process; it is cleared here and at the end so that no
    // other test's request is mistaken for this one's.
    host::AppExit::clear();
    start({});
    auto page = openFromHome();
    ASSERT_TRUE(page->navigationToolbar()->hasItem(ParentsToolbarChoices::QuitItem));
    // The wrong sum goes first: the right one raises the exit request, which would still be up
    // when the next round expects none.
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "the right sum" : "a wrong sum");
        tapToolbarItem(page, ParentsToolbarChoices::QuitItem);
        advance(0.3);
        auto gate = panel("ParentalControlSum");
        ASSERT_TRUE(gate);
        EXPECT_FALSE(host::AppExit::requested());
        EXPECT_EQ(gate->getChildByNameAs<display::TextField>("captionTxt")->text(),
                  ParentalGate::QuitCaption);
        // The first and third characters are the two numbers, one digit each. With 7 and 5 the sum
        // is 12, so the keys 1 and 2 are tapped; the wrong answer taps 1 and 3.
        const std::string question = gate->getChildByNameAs<display::TextField>("resultTxt")->text();
        const int sum = std::stoi(question.substr(0, 1)) + std::stoi(question.substr(2, 1));
        for (char digit : std::to_string(right ? sum : sum + 1))
            tap(*gate->getChildByName(std::string("btnCP_") + digit));
        advance(1);
        // Either answer closes the gate and leaves the parents' page open; the exit request alone
        // tells them apart.
        EXPECT_FALSE(panel("ParentalControlSum"));
        EXPECT_EQ(host::AppExit::requested(), right);
        EXPECT_EQ(current<ParentsInfoScreen>(), page);
    }
    host::AppExit::clear();
}

TEST_F(ParentsInfoScreenTest, TheUsageLineSaysWhetherThisBuildSendsUsageData) {
    struct Case {
        const char* collector;  // the build's collector, overridden as the environment can
        const char* line;
    };
    const Case cases[] = {
        {"", ParentsInfoScreen::UsageKeptText},
        {"https://collector.example/hits", ParentsInfoScreen::UsageSentText},
    };
    const char* built = std::getenv("SMUDGE_ANALYTICS_COLLECTOR");
    // Copied, because `setenv` may invalidate the pointer from `getenv`. The optional keeps an
    // unset variable apart from one set to an empty text.
    const std::optional<std::string> saved = built ? std::optional<std::string>(built) : std::nullopt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collector);
        // Set before `start`, so the run and its page find the collector already in place.
        setenv("SMUDGE_ANALYTICS_COLLECTOR", c.collector, 1);
        start({});
        auto content = std::dynamic_pointer_cast<display::DisplayObjectContainer>(
            findAsset(*openFromHome(), "ParentsInfoContent"));
        ASSERT_TRUE(content);
        auto usage = content->getChildByNameAs<display::TextField>("usageTxt");
        ASSERT_TRUE(usage);
        EXPECT_EQ(usage->text(), c.line);
    }
    saved ? setenv("SMUDGE_ANALYTICS_COLLECTOR", saved->c_str(), 1) : unsetenv("SMUDGE_ANALYTICS_COLLECTOR");
}

// A tap on a language shows the page in it at once and keeps it for the next runs; the home screen
// beneath follows when the page goes, and Spanish reads as before.
TEST_F(ParentsInfoScreenTest, ALanguageTappedIsSpokenAtOnceAndKeptForTheNextRuns) {
    text::testing::CatalogueFolder catalogues;
    // The keys are the app's Spanish texts. `%1` takes the version, so "Versión 1.0.0" becomes
    // "Version 1.0.0".
    catalogues.add("de", {{"Información para padres y madres", "Informationen für Eltern"},
                          {"Salir", "Beenden"},
                          {"Caras locas", "Verrückte Gesichter"},
                          {"Versión %1", "Version %1"}});
    // Has to precede `start`, so that the run knows the folder; `TearDown` removes the variable.
    setenv(host::LanguageChoice::CatalogueFolderVariable, catalogues.path().c_str(), 1);
    start({});
    auto page = openFromHome();
    ASSERT_TRUE(shows(*page, "Información para padres y madres"));
    ASSERT_TRUE(languageItem(*page, "es"));
    EXPECT_EQ(languageItem(*page, "es")->assetClass(), "LanguageNameChosen");
    EXPECT_TRUE(shows(*languageItem(*page, "pt_BR"), "Português (Brasil)"));

    // Items are looked up anew after the tap, since the chosen mark moves from one language to
    // another as a different asset class.
    tap(*languageItem(*page, "de"));
    frames(2);
    EXPECT_EQ(config()->value(host::LanguageChoice::ConfigKey), "de");
    EXPECT_EQ(current<ParentsInfoScreen>(), page);
    EXPECT_TRUE(shows(*page, "Informationen für Eltern"));
    EXPECT_TRUE(shows(*page, "Version 1.0.0"));
    EXPECT_TRUE(shows(*page->navigationToolbar()->getItem(ParentsToolbarChoices::QuitItem), "Beenden"));
    EXPECT_TRUE(page->navigationToolbar()->hasItem(ParentsToolbarChoices::SoundItem));
    EXPECT_EQ(languageItem(*page, "de")->assetClass(), "LanguageNameChosen");
    EXPECT_EQ(languageItem(*page, "es")->assetClass(), "LanguageName");
    // Home is still covered and keeps its Spanish until the page closes.
    EXPECT_TRUE(shows(*home, "Caras locas"));

    tapToolbarItem(page, "close");
    advance(0.5);
    EXPECT_EQ(navigator()->currentScreen(), home);
    EXPECT_TRUE(shows(*home, "Verrückte Gesichter"));
    EXPECT_FALSE(shows(*home, "Caras locas"));

    // Reopened from the same home screen, without `openFromHome`, which would push another one.
    // The way back to Spanish is thus tried within the same run.
    tapToolbarItem(home, "parents");
    advance(0.5);
    page = current<ParentsInfoScreen>();
    ASSERT_TRUE(page);
    tap(*languageItem(*page, "es"));
    frames(2);
    // Spanish is stored as a choice like the others, although it is the source language.
    EXPECT_EQ(config()->value(host::LanguageChoice::ConfigKey), "es");
    EXPECT_TRUE(shows(*page, "Información para padres y madres"));
    EXPECT_TRUE(shows(*page, "Versión 1.0.0"));
}

}  // namespace
}  // namespace smudge::testing
