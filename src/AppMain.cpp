// The process: reads the flags, measures the device, puts Main on a stage and runs it in a
// window, or headless under a script on virtual time.
#include "Main.h"
#include "assets/ContactSheet.h"
#include "assets/Library.h"
#include "display/LogLine.h"
#include "display/Stage.h"
#include "host/Browser.h"
#include "host/ConfigFile.h"
#include "host/DeviceFacts.h"
#include "host/AppDescriptor.h"
#include "host/audio/AudioOutput.h"
#include "host/HostApp.h"
#include "host/InstanceLock.h"
#include "host/LanguageChoice.h"
#include "host/Options.h"
#include "host/PicturePrinter.h"
#include "host/TerminationSignal.h"
#include "host/media/HostMediaPlatform.h"
#include "host/UserFolders.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"
#include "motion/Random.h"
#include "text/Catalogue.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    text::Catalogue::prepareProcess();
    host::Options options;
    try {
        options = host::Options::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "smudge: " << e.what() << "\n";
        return 2;
    }
    const std::string descriptorPath = assets::Library::defaultRoot() + "/smudge-app.xml";
    if (options.help || options.version) {
        try {
            const auto descriptor = host::AppDescriptor::load(descriptorPath);
            if (options.version)
                std::cout << descriptor.name << " " << descriptor.versionNumber << "\n";
            else
                std::cout << host::Options::usage(host::HostApp::defaultStorageDir(descriptor.id));
        } catch (const std::exception& e) {
            std::cerr << "smudge: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (options.seed) motion::Random::seed(*options.seed);
    if (options.headless || options.assetSheet) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A full application, so the photo library can open the system's file chooser.
    QApplication app(argc, argv);
    // A headless run without a data folder works in a fresh one, gone at the end: a script never
    // touches the real gallery, nor the Pictures folder with what it saves for adults.
    std::optional<QTemporaryDir> scratchData;
    if (options.headless && !options.dataDir) {
        scratchData.emplace(QDir::tempPath() + "/smudge-headless-XXXXXX");
        if (!scratchData->isValid()) {
            std::cerr << "smudge: no temporary folder for the run's data\n";
            return 1;
        }
        options.dataDir = scratchData->path().toStdString();
        host::UserFolders::keepPicturesIn(*options.dataDir + "/pictures");
    }

    try {
        host::DeviceFacts::set(host::HostApp::measureDevice(options, descriptorPath));
    } catch (const std::exception& e) {
        std::cerr << "smudge: " << e.what() << "\n";
        return 1;
    }
    const auto language = host::LanguageChoice::resolve(
        options.language, host::ConfigFile::forApp(host::DeviceFacts::current().appId));
    if (host::LanguageChoice::apply(language.language) &&
        language.language != text::Catalogue::SourceLanguage)
        display::LogLine::of("Language ", language.language, " from ", language.source);
    if (options.assetSheet) {
        assets::Library library;
        if (!assets::renderContactSheet(library, *options.assetSheet)) {
            std::cerr << "smudge: cannot write " << *options.assetSheet << "\n";
            return 1;
        }
        return 0;
    }
    const auto& device = host::DeviceFacts::current();
    // Taken before anything opens the store: a second app on the same pictures would sweep away
    // the files of a save the first one is writing.
    host::InstanceLock lock(device.storageDir);
    if (lock.outcome() == host::InstanceLock::Outcome::HeldElsewhere)
        return host::HostApp::refuseSecondStart(options, lock, device);
    host::IMediaPlatform::install(host::HostMediaPlatform::forRun(options, device));
    display::Stage stage(device.screenWidth, device.screenHeight);
    // Headless runs have no sound card: the silent sink keeps sounds moving on virtual time.
    host::AudioOutput audio(kestrel::SoundManager::Instance().mixer(), !options.headless);
    if (options.soundLog) kestrel::SoundManager::Instance().logStartsTo(*options.soundLog);
    if (options.browserLog)
        host::Browser::logTo(*options.browserLog);
    else if (options.headless)
        host::Browser::openNothing();
    if (options.printTo)
        host::PicturePrinter::printTo(*options.printTo);
    else if (options.headless)
        host::PicturePrinter::printNothing();
    auto root = std::make_shared<Main>(options.analyticsLog, options.webHost,
                                       lock.outcome() == host::InstanceLock::Outcome::Held, options.sound);

    host::ScriptHooks hooks;
    hooks.advanceClock = [](double ms) { motion::Juggler::main().advance(ms); };
    hooks.msUntilClockWork = [] { return motion::Juggler::main().msUntilWork(); };
    hooks.watchClockWork = [](std::function<void()> wake) -> std::function<void()> {
        auto& clock = motion::Juggler::main();
        const auto id = clock.workAdded.subscribe(std::move(wake));
        return [&clock, id] { clock.workAdded.unsubscribe(id); };
    };
    hooks.activate = [&root] { root->activate(); };
    hooks.deactivate = [&root] { root->deactivate(); };
    hooks.currentScreen = [] {
        auto navigator = kestrel::Kestrel::navigator();
        return navigator ? navigator->currentScreenClassName() : std::string();
    };
    // The window's close button and the end of the session ask as Ctrl+Q does.
    hooks.closeWindow = [] { kestrel::Kestrel::requestQuit(); };
    host::TerminationSignal::install();
    stage.addChild(root);
    const int status = host::HostApp::run(options, stage, hooks, lock);
    // Torn down while Qt is still there: cameras, players and network replies need it to go.
    root->shutDown();
    stage.removeChildren();
    host::IMediaPlatform::install(nullptr);
    return status;
}
