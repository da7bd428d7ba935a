#pragma once

#include "smudge/ShellStart.h"

#include "assets/Library.h"
#include "display/DisplayObjectContainer.h"
#include "display/MovieClip.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/ConfigFile.h"
#include "host/DeviceFacts.h"
#include "host/audio/Mixer.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/navigation/NavigationBar.h"
#include "kestrel/navigation/Navigator.h"
#include "kestrel/navigation/ScreenProbe.h"
#include "motion/Juggler.h"
#include "smudge/storage/LanguageSetting.h"
#include "smudge/storage/SoundSetting.h"
#include "smudge/services/SpokenLanguage.h"
#include "smudge/views/ScreenRegistry.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace smudge::testing {

// Stands in for a painter screen or the gallery, which the home screen opens by name.
class ProbeScreen final : public kestrel::test::ScreenProbe<kestrel::ViewScreen> {};

struct DeviceSetup {
    int width = 1024;
    int height = 768;
    double dpi = 132;
    std::string appVersion = "1.0.0";
    bool debugBuild = false;
};

// The app's own asset library, read once for all tests.
inline std::shared_ptr<assets::Library> appLibrary() {
    static auto library = std::make_shared<assets::Library>();
    return library;
}

// The framework started on a device (a 1024 x 768 tablet unless a test starts another one), the
// app's assets and sounds, and a clock that only the test moves, one stage frame at a time.
class ViewsFixture : public ::testing::Test {
public:
    void SetUp() override {
        previousFacts_ = host::DeviceFacts::current();
        start({});
    }

    void TearDown() override {
        // The screens and services go while Qt's application lives: a network client destroyed
        // after it, at the program's exit, leaves the objects of Qt's HTTP thread behind.
        kestrel::Kestrel::shutDown();
        for (const auto& name : registered_) ScreenRegistry::remove(name);
        motion::Juggler::main().reset();
        host::DeviceFacts::set(previousFacts_);
    }

    void start(const DeviceSetup& setup) {
        motion::Juggler::main().reset();
        host::DeviceFacts facts;
        facts.screenWidth = setup.width;
        facts.screenHeight = setup.height;
        facts.dpi = setup.dpi;
        facts.appVersion = setup.appVersion;
        facts.debugBuild = setup.debugBuild;
        auto shell = startShell(facts);
        stage = shell.stage;
        root = shell.root;
        kestrel::Kestrel::locator()->RegisterConstant<assets::Library>(appLibrary());
        kestrel::SoundManager::Instance().removeAllSounds();
        kestrel::Kestrel::locator()->RegisterConstant<SoundSetting>(makeSoundSetting());
        kestrel::Kestrel::locator()->RegisterConstant<SpokenLanguage>(
            std::make_shared<SpokenLanguage>([this] { return language; }));
        kestrel::Kestrel::locator()->RegisterConstant<LanguageSetting>(makeLanguageSetting());
    }

    // Kept nowhere a test reads, unless a test of the setting makes its own.
    virtual std::shared_ptr<LanguageSetting> makeLanguageSetting() {
        return std::make_shared<LanguageSetting>(std::make_shared<host::ConfigFile>(
            (std::filesystem::temp_directory_path() / "smudge-views-unwritten" / "smudge.conf").string(),
            std::vector<std::string>{}));
    }

    // The language the app speaks, as its screens ask for it.
    std::string language = "es";

    // Sounding, from a settings file that no test writes; a test of the setting makes its own.
    virtual std::shared_ptr<SoundSetting> makeSoundSetting() {
        return std::make_shared<SoundSetting>(
            std::make_shared<host::ConfigFile>(
                (std::filesystem::temp_directory_path() / "smudge-views-unwritten" / "smudge.conf").string(),
                std::vector<std::string>{}),
            true);
    }

    // The screen of that name becomes a probe; `opened` lists the names opened so far.
    void provide(const std::string& screenClass) {
        registered_.push_back(screenClass);
        ScreenRegistry::add(screenClass, [this, screenClass](kestrel::INavigator& navigator,
                                                             const ScreenRegistry::Arguments&) {
            opened.push_back(screenClass);
            navigator.push<ProbeScreen>();
        });
    }

    static std::shared_ptr<kestrel::Navigator> navigator() {
        return std::dynamic_pointer_cast<kestrel::Navigator>(kestrel::Kestrel::navigator());
    }
    template <class Screen>
    static std::shared_ptr<Screen> current() {
        return std::dynamic_pointer_cast<Screen>(navigator()->currentScreen());
    }

    // Time passes in stage frames of 25 ms at most, as in the app.
    void advance(double seconds) {
        for (double ms = seconds * 1000; ms > 1e-9; ms -= 25) {
            motion::Juggler::main().advance(std::min(ms, 25.0));
            stage->advanceFrame();
        }
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) advance(0.025);
    }

    void tap(display::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
    }
    // At the centre of what the object covers on the stage.
    void tap(const display::DisplayObject& object) {
        auto b = object.getBounds(stage.get());
        tap({b.x + b.width / 2, b.y + b.height / 2});
    }
    void tapToolbarItem(const std::shared_ptr<kestrel::IViewScreen>& screen, const std::string& id) {
        tap(*screen->navigationToolbar()->getItem(id));
    }

    // The colour drawn at a stage point.
    std::uint32_t pixel(display::Point p) {
        return QColor(stage->renderNow().pixel(int(p.x), int(p.y))).rgb() & 0xFFFFFF;
    }

    // Where the dialogs are shown, over the screens.
    std::shared_ptr<display::DisplayObjectContainer> dialogLayer() const {
        return std::dynamic_pointer_cast<display::DisplayObjectContainer>(root->getChildAt(1));
    }
    // The dialog made from the asset class open now, or null.
    std::shared_ptr<display::MovieClip> panel(const std::string& assetClass) const {
        for (const auto& child : dialogLayer()->children())
            if (child->assetClass() == assetClass)
                return std::dynamic_pointer_cast<display::MovieClip>(child);
        return nullptr;
    }

    // The first descendant made from the asset class.
    static std::shared_ptr<display::DisplayObject> findAsset(const display::DisplayObject& under,
                                                             const std::string& assetClass) {
        auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&under);
        if (!container) return nullptr;
        for (const auto& child : container->children()) {
            if (child->assetClass() == assetClass) return child;
            if (auto found = findAsset(*child, assetClass)) return found;
        }
        return nullptr;
    }

    static kestrel::SoundManager& sounds() { return kestrel::SoundManager::Instance(); }
    static std::shared_ptr<const kestrel::SoundRecord> soundRecord(const std::string& key) {
        for (const auto& record : sounds().sounds())
            if (record->name == key) return record;
        return nullptr;
    }
    // Playbacks started so far; nothing renders them, so every one stays counted.
    static std::size_t plays() { return sounds().mixer()->playingCount(); }

    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> root;
    std::vector<std::string> opened;

private:
    host::DeviceFacts previousFacts_;
    std::vector<std::string> registered_;
};

}  // namespace smudge::testing
