#include "smudge/views/ParentsInfoScreen.h"

#include "display/MovieClip.h"
#include "display/TextField.h"
#include "host/AppExit.h"
#include "host/ConfigFile.h"
#include "smudge/controls/ParentsToolbarChoices.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/SoundSetting.h"
#include "smudge/utils/UuidUtil.h"
#include "smudge/views/HomeScreen.h"
#include "smudge/views/IntroScreen.h"
#include "smudge/views/ViewsFixture.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace smudge::testing {
namespace {

class ParentsInfoScreenTest : public ViewsFixture {
public:
    void TearDown() override {
        std::filesystem::remove_all(configFolder);
        sounds().setOn(true);
        ViewsFixture::TearDown();
    }

    // Where this test keeps the app's settings.
    std::shared_ptr<host::ConfigFile> config() const {
        return std::make_shared<host::ConfigFile>((configFolder / "smudge.conf").string(),
                                                  std::vector<std::string>{});
    }

    std::shared_ptr<SoundSetting> makeSoundSetting() override {
        return std::make_shared<SoundSetting>(config(), soundThisRun);
    }

    // The page as the parents' button of the home screen opens it.
    std::shared_ptr<ParentsInfoScreen> openFromHome() {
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
    const std::filesystem::path configFolder =
        std::filesystem::temp_directory_path() / ("smudge-parents-" + UuidUtil::create());
};

TEST_F(ParentsInfoScreenTest, ThePageShowsTheAppsVersionInItsOwnColours) {
    start({.appVersion = "2.4.1"});
    std::vector<std::string> tracked;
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
    EXPECT_GE(b.y, 60 - 1e-9);
    EXPECT_LE(b.bottom(), 768 + 1e-9);
    EXPECT_NEAR(b.x + b.width / 2, 512, 1e-9);
    EXPECT_NEAR(b.y + b.height / 2, 60 + 708 / 2.0, 1e-9);

    EXPECT_EQ(pixel({500, 30}), ParentsInfoScreen::ToolbarColor);
    EXPECT_EQ(pixel({10, 400}), ParentsInfoScreen::PageColor);
    EXPECT_TRUE(page->navigationToolbar()->hasItem("close"));
}

TEST_F(ParentsInfoScreenTest, TheCloseButtonOrTheBackKeyGivesTheHomeScreenBackAsItWas) {
    enum class Way { CloseButton, BackKey };
    for (auto way : {Way::CloseButton, Way::BackKey}) {
        SCOPED_TRACE(int(way));
        start({});
        auto page = openFromHome();
        if (way == Way::CloseButton)
            tapToolbarItem(page, "close");
        else
            stage->keyDown(display::Key::Back);
        advance(0.5);
        EXPECT_EQ(navigator()->currentScreen(), home);
        EXPECT_EQ(navigator()->stack().size(), 1u);
        EXPECT_EQ(page->parent(), nullptr);
        EXPECT_EQ(home->y(), 0);
        EXPECT_TRUE(home->mouseChildren());
        advance(3);
        EXPECT_DOUBLE_EQ(sounds().getSoundVolume(HomeScreen::MusicSound), 1);
    }
}

// The sound switch silences music and effects together and is remembered by the next run; a run
// without sound leaves the remembered choice alone.
TEST_F(ParentsInfoScreenTest, TheSoundSwitchIsRememberedBetweenRuns) {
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

    page = runWith(true);
    EXPECT_FALSE(sounds().on());
    EXPECT_EQ(frameOfSwitch(*page), "off");
    tapToolbarItem(page, ParentsToolbarChoices::SoundItem);
    EXPECT_TRUE(sounds().on());
    EXPECT_EQ(config()->value(SoundSetting::Key), "true");

    page = runWith(false);
    EXPECT_FALSE(sounds().on());
    EXPECT_EQ(frameOfSwitch(*page), "off");
    EXPECT_EQ(config()->value(SoundSetting::Key), "true");
}

// A child finds "Salir" as easily as a parent does: it asks the gate first, with no terms.
TEST_F(ParentsInfoScreenTest, SalirAsksTheAppToEndBehindTheParentalGate) {
    host::AppExit::clear();
    start({});
    auto page = openFromHome();
    ASSERT_TRUE(page->navigationToolbar()->hasItem(ParentsToolbarChoices::QuitItem));
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "the right sum" : "a wrong sum");
        tapToolbarItem(page, ParentsToolbarChoices::QuitItem);
        advance(0.3);
        auto gate = panel("ParentalControlSum");
        ASSERT_TRUE(gate);
        EXPECT_FALSE(host::AppExit::requested());
        EXPECT_EQ(gate->getChildByNameAs<display::TextField>("captionTxt")->text(),
                  ParentalGate::QuitCaption);
        const std::string question = gate->getChildByNameAs<display::TextField>("resultTxt")->text();
        const int sum = std::stoi(question.substr(0, 1)) + std::stoi(question.substr(2, 1));
        for (char digit : std::to_string(right ? sum : sum + 1))
            tap(*gate->getChildByName(std::string("btnCP_") + digit));
        advance(1);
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
    const std::optional<std::string> saved = built ? std::optional<std::string>(built) : std::nullopt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collector);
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

}  // namespace
}  // namespace smudge::testing
