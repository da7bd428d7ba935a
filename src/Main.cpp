#include "Main.h"

#include "display/Stage.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/navigation/NavigationBar.h"
#include "kestrel/utils/Log.h"
#include "assets/Library.h"
#include "gestures/Settings.h"
#include "host/ConfigFile.h"
#include "host/UiThread.h"
#include "kestrel/media/AssetSoundLibrary.h"
#include "kestrel/media/DeviceMediaService.h"
#include "kestrel/media/SoundManager.h"
#include "smudge/Constants.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/canvas/DraftFolder.h"
#include "smudge/controls/ProblemDialog.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotStoreRepair.h"
#include "smudge/storage/UncaughtError.h"
#include "smudge/model/ITrackerService.h"
#include "smudge/services/Tracking.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/services/PictureUploadService.h"
#include "smudge/services/ShareService.h"
#include "smudge/storage/LanguageSetting.h"
#include "smudge/storage/SoundSetting.h"
#include "smudge/services/SpokenLanguage.h"
#include "text/Catalogue.h"
#include "smudge/services/WebHost.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/views/GalleryScreen.h"
#include "smudge/views/IntroScreen.h"
#include "smudge/views/PolicyScreen.h"
#include "smudge/views/artists/BloomScreen.h"
#include "smudge/views/artists/CollageScreen.h"
#include "smudge/views/artists/PosterScreen.h"
#include "smudge/views/artists/FreeScreen.h"
#include "smudge/views/artists/SplatterScreen.h"
#include "text/Translation.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::uint32_t StageColor = 0x534741;
constexpr double ActiveFrameRate = 40;
constexpr std::int32_t DesignWidth = 1024;
constexpr std::int32_t DesignHeight = 768;

// Empties the cache left by earlier runs. Without a storage path the folder name alone would be
// resolved against the working directory, and remove_all would delete there, hence the early
// return. The error_code overload reports a failed removal instead of throwing it.
void purgeCache() {
    const auto& storage = kestrel::Device::appStoragePath();
    if (storage.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(storage) / smudge::Constants::CacheFolder, error);
    // Stale cache files only cost room; the app starts all the same.
    if (error) kestrel::Log::line("Cache not purged: " + error.message());
}

// What the adult is told at start about a store that cannot be used now; none when it can.
std::optional<std::string> storeProblem(smudge::StoreHealth health) {
    switch (health) {
        case smudge::StoreHealth::Busy:
            return text::tr("Otro programa usa los cuadros guardados. Ciérralo y vuelve a empezar");
        case smudge::StoreHealth::Unavailable:
            return text::tr("No se pueden abrir los cuadros guardados. ¿Queda sitio en el disco?");
        default:
            return std::nullopt;
    }
}

// The app's stored-record aliases and its services; how the store stood when it opened.
smudge::StoreHealth registerServices(kestrel::ILocator& locator,
                                     const std::shared_ptr<display::DisplayObjectContainer>& root,
                                     const std::optional<std::string>& analyticsLog,
                                     const std::optional<std::string>& webHost, bool soleInstance,
                                     bool soundThisRun) {
    // One asset library serves every screen, control and sound of the app.
    auto library = std::make_shared<assets::Library>();
    locator.RegisterConstant<assets::Library>(library);
    kestrel::SoundManager::Instance().setLibrary(std::make_shared<kestrel::AssetSoundLibrary>(library));
    // Decoded now rather than at the first tap, which would cost that tap's frame.
    smudge::ActionSounds::registerAll();

    smudge::RecordAliases aliases;
    aliases.registerClassAlias<smudge::UncaughtError>(smudge::UncaughtError::Alias);
    smudge::registerSnapshotRecordAliases(aliases);

    // Opened before the trackers, whose queue shares its file: a damaged file is moved aside first.
    auto storage = std::make_shared<smudge::LocalObjectStorage>(kestrel::Device::appId(),
                                                                kestrel::Device::appStoragePath(), aliases);
    smudge::SnapshotStoreRepair::atStart(*storage,
                                         {.health = storage->health(), .soleInstance = soleInstance});
    // Drafts are the unsaved pictures of painters that had no time to ask: a kill, a crash. What
    // a write cut short left of one goes; while another app may be writing, nothing does.
    if (soleInstance) smudge::DraftFolder::sweep();

    // What a parent or a school set for this computer: where to share, whether the app sounds, the
    // language (the app speaks it already: chosen at start).
    auto config = std::make_shared<host::ConfigFile>(host::ConfigFile::forApp(kestrel::Device::appId()));
    locator.RegisterConstant<host::ConfigFile>(config);
    locator.RegisterConstant<smudge::SoundSetting>(
        std::make_shared<smudge::SoundSetting>(config, soundThisRun));
    locator.RegisterConstant<smudge::LanguageSetting>(std::make_shared<smudge::LanguageSetting>(config));

    auto settings = smudge::TrackingSettings::fromBuild();
    settings.analyticsLog = analyticsLog;
    auto tracker = smudge::buildTrackers(settings, root);
    auto webHostInUse = std::make_shared<smudge::WebHost>(smudge::WebHost::resolve(webHost, *config));
    auto upload =
        std::make_shared<smudge::PictureUploadService>(webHostInUse->address(smudge::WebHost::UploadPath));

    locator.RegisterConstant<smudge::ITrackerService>(tracker);
    locator.Register<kestrel::DeviceMediaService, kestrel::IMediaService>();
    locator.RegisterConstant<smudge::WebHost>(webHostInUse);
    // Asked each time, so a language a parent picks is heard on the next page opened.
    locator.RegisterConstant<smudge::SpokenLanguage>(
        std::make_shared<smudge::SpokenLanguage>([] { return text::Catalogue::language(); }));
    locator.RegisterConstant<smudge::IPictureUploadService>(upload);
    locator.RegisterSingleton<smudge::ShareService, smudge::IShareService>();
    locator.RegisterConstant<smudge::IStorage>(storage);
    locator.RegisterSingleton<smudge::FileStreamAsyncWritterQueue>();
    return storage->health();
}

}  // namespace

// The constructor only stores the start values. The work waits for the stage, because startUp()
// needs one and also calls shared(), which needs a shared_ptr that already owns this object. The
// listener can hold a plain this, since it is registered on Main itself.
Main::Main(std::optional<std::string> analyticsLog, std::optional<std::string> webHost, bool soleInstance,
           bool soundThisRun)
    : analyticsLog_(std::move(analyticsLog)),
      webHost_(std::move(webHost)),
      soleInstance_(soleInstance),
      soundThisRun_(soundThisRun) {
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
    const auto storeHealth = registerServices(*kestrel::Kestrel::locator(), root, analyticsLog_, webHost_,
                                              soleInstance_, soundThisRun_);
    smudge::CollageScreen::registerScreen();
    smudge::BloomScreen::registerScreen();
    smudge::PosterScreen::registerScreen();
    smudge::SplatterScreen::registerScreen();
    smudge::FreeScreen::registerScreen();
    smudge::GalleryScreen::registerScreen();
    smudge::PolicyScreen::registerScreen();
    smudge::wireTracking(*kestrel::Kestrel::locator(), *kestrel::Kestrel::navigator());

    purgeCache();
    stage->addEventListener(display::EventType::KeyDown, [weak = weak_from_this()](display::Event& event) {
        auto* key = dynamic_cast<display::KeyEvent*>(&event);
        if (key && key->key() == display::Key::Quit && !weak.expired()) kestrel::Kestrel::requestQuit();
    });
    kestrel::Kestrel::navigator()->push<smudge::IntroScreen>();
    if (const auto problem = storeProblem(storeHealth)) {
        auto& locator = *kestrel::Kestrel::locator();
        locator.GetService<kestrel::IDialogService>()->presentDialog(
            smudge::ProblemDialog::create(*locator.GetService<assets::Library>(), *problem));
    }
}

// The wait comes first because the step after it releases the services. When the five seconds run
// out, the delay is logged and the shutdown continues.
void Main::shutDown() {
    if (!started_) return;
    started_ = false;
    // A picture being saved is written to its end; a stuck disk does not hold the exit for long.
    if (!host::UiThread::settle(std::chrono::seconds(5)))
        kestrel::Log::line("Quit with files still being written");
    kestrel::Kestrel::shutDown();
    removeChildren();
}

void Main::activate() { kestrel::Kestrel::resume(); }

void Main::deactivate() { kestrel::Kestrel::pause(); }
