#include "Main.h"

#include "display/Stage.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/navigation/NavigationBar.h"
#include "kestrel/navigation/ViewScreen.h"
#include "kestrel/utils/Log.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr std::uint32_t StageColor = 0x534741;
constexpr double ActiveFrameRate = 40;
constexpr std::int32_t DesignWidth = 1024;
constexpr std::int32_t DesignHeight = 768;
constexpr const char* CacheFolder = "cache";

// The root screen until the intro exists: the painted stage and an empty bar.
class StartScreen final : public kestrel::ViewScreen {};

void purgeCache() {
    const auto& storage = kestrel::Device::appStoragePath();
    if (storage.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(storage) / CacheFolder, error);
    // Stale cache files only cost room; the app starts all the same.
    if (error) kestrel::Log::line("Cache not purged: " + error.message());
}

}  // namespace

Main::Main() {
    addEventListener(display::EventType::AddedToStage, [this](display::Event&) { startUp(); });
}

void Main::startUp() {
    auto* stage = this->stage();
    if (started_ || !stage) return;
    started_ = true;

    stage->setColor(StageColor);
    stage->setFrameRate(ActiveFrameRate);
    stage->setQuality(display::StageQuality::High);

    using kestrel::Device;
    Device::init(*stage, DesignWidth, DesignHeight);
    Device::setToolbarHeight(Device::standardToolbarHeight());
    kestrel::NavigationBar::DefaultHorizontalPadding = Device::isTablet() ? 35 : 30;
    kestrel::NavigationBar::DefaultItemMargin = Device::isTablet() ? 45 : 50;

    kestrel::Kestrel::init(std::static_pointer_cast<display::DisplayObjectContainer>(shared()));
    // The app's stored-record aliases and services, then screen tracking and the crash record,
    // come here, in that order: the first screen must find all of them.

    purgeCache();
    kestrel::Kestrel::navigator()->push<StartScreen>();
}

void Main::activate() { kestrel::Kestrel::resume(); }

void Main::deactivate() { kestrel::Kestrel::pause(); }
