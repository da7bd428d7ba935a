#include "Main.h"

#include "display/Stage.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/navigation/NavigationBar.h"
#include "kestrel/utils/Log.h"
#include "assets/Library.h"
#include "gestures/Settings.h"
#include "host/ConfigFile.h"
#include "kestrel/media/AssetSoundLibrary.h"
#include "kestrel/media/DeviceMediaService.h"
#include "kestrel/media/SoundManager.h"
#include "smudge/Constants.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotStoreRepair.h"
#include "smudge/model/UncaughtError.h"
#include "smudge/services/ITrackerService.h"
#include "smudge/services/Tracking.h"
#include "smudge/services/LocalObjectStorage.h"
#include "smudge/services/PictureUploadService.h"
#include "smudge/services/ShareService.h"
#include "smudge/services/WebHost.h"
#include "smudge/services/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/views/GalleryScreen.h"
#include "smudge/views/IntroScreen.h"
#include "smudge/views/artists/BloomScreen.h"
#include "smudge/views/artists/CollageScreen.h"
#include "smudge/views/artists/PosterScreen.h"
#include "smudge/views/artists/SplatterScreen.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr std::uint32_t StageColor = 0x534741;
constexpr double ActiveFrameRate = 40;
constexpr std::int32_t DesignWidth = 1024;
constexpr std::int32_t DesignHeight = 768;

void purgeCache() {
    const auto& storage = kestrel::Device::appStoragePath();
    if (storage.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(storage) / smudge::Constants::CacheFolder, error);
    // Stale cache files only cost room; the app starts all the same.
    if (error) kestrel::Log::line("Cache not purged: " + error.message());
}

// The app's stored-record aliases and its services.
void registerStuff(kestrel::ILocator& locator, const std::shared_ptr<display::DisplayObjectContainer>& root,
                   const std::optional<std::string>& analyticsLog, const std::optional<std::string>& webHost) {
    // One asset library serves every screen, control and sound of the app.
    auto library = std::make_shared<assets::Library>();
    locator.RegisterConstant<assets::Library>(library);
    kestrel::SoundManager::Instance().setLibrary(std::make_shared<kestrel::AssetSoundLibrary>(library));

    smudge::RecordAliases aliases;
    aliases.registerClassAlias<smudge::UncaughtError>(smudge::UncaughtError::Alias);
    smudge::registerSnapshotRecordAliases(aliases);

    // Opened before the trackers, whose queue shares its file: a damaged file is moved aside first.
    auto storage = std::make_shared<smudge::LocalObjectStorage>(kestrel::Device::appId(),
                                                                kestrel::Device::appStoragePath(), aliases);
    smudge::SnapshotStoreRepair::atStart(*storage, !storage->movedAside().empty());

    // What a parent or a school set for this computer: where to share, whether the app sounds.
    auto config = std::make_shared<host::ConfigFile>(host::ConfigFile::forApp(kestrel::Device::appId()));
    locator.RegisterConstant<host::ConfigFile>(config);

    auto settings = smudge::TrackingSettings::fromBuild();
    settings.analyticsLog = analyticsLog;
    auto tracker = smudge::buildTrackers(settings, root);
    auto webHostInUse = std::make_shared<smudge::WebHost>(smudge::WebHost::resolve(webHost, *config));
    auto upload = std::make_shared<smudge::PictureUploadService>(webHostInUse->address(smudge::WebHost::UploadPath));

    locator.RegisterConstant<smudge::ITrackerService>(tracker);
    locator.Register<kestrel::DeviceMediaService, kestrel::IMediaService>();
    locator.RegisterConstant<smudge::WebHost>(webHostInUse);
    locator.RegisterConstant<smudge::IPictureUploadService>(upload);
    locator.RegisterSingleton<smudge::ShareService, smudge::IShareService>();
    locator.RegisterConstant<smudge::IStorage>(storage);
    locator.RegisterSingleton<smudge::FileStreamAsyncWritterQueue>();
}

}  // namespace

Main::Main(std::optional<std::string> analyticsLog, std::optional<std::string> webHost)
    : analyticsLog_(std::move(analyticsLog)), webHost_(std::move(webHost)) {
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

    gestures::Settings::setDpi(Device::dpi());

    kestrel::Kestrel::init(std::static_pointer_cast<display::DisplayObjectContainer>(shared()));
    auto root = std::static_pointer_cast<display::DisplayObjectContainer>(shared());
    registerStuff(*kestrel::Kestrel::locator(), root, analyticsLog_, webHost_);
    smudge::CollageScreen::registerScreen();
    smudge::BloomScreen::registerScreen();
    smudge::PosterScreen::registerScreen();
    smudge::SplatterScreen::registerScreen();
    smudge::GalleryScreen::registerScreen();
    smudge::wireTracking(*kestrel::Kestrel::locator(), *kestrel::Kestrel::navigator());

    purgeCache();
    kestrel::Kestrel::navigator()->push<smudge::IntroScreen>();
}

void Main::activate() { kestrel::Kestrel::resume(); }

void Main::deactivate() { kestrel::Kestrel::pause(); }
