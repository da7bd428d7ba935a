/*
 * Builds the app's screen and dialog layers, wires the services over them and steers the whole app
 * through pausing, quitting and shutting down. The static methods share one function-local record,
 * which init fills and shutDown empties, so the accessors give null outside that span. A quit
 * request clears the dialogs, then passes from screen to screen through callbacks until the list
 * runs out and the host is asked to exit. Pausing and resuming act on the main juggler, the sound
 * manager and the stage, and need no init for the first two.
 */
#include "kestrel/Kestrel.h"

#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/AppExit.h"
#include "kestrel/Locator.h"
#include "kestrel/dialogs/KestrelDialogService.h"
#include "kestrel/media/KestrelCameraUi.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/navigation/NavigationBar.h"
#include "kestrel/navigation/Navigator.h"
#include "motion/Juggler.h"

#include <stdexcept>
#include <vector>

namespace kestrel {
namespace {

struct Framework {
    std::shared_ptr<ILocator> locator;
    std::shared_ptr<INavigator> navigator;
    std::shared_ptr<KestrelDialogService> dialogs;
    // Held weakly: the display tree is owned elsewhere, and setStage does nothing once the root is
    // gone.
    std::weak_ptr<display::DisplayObjectContainer> root;
};

Framework& framework() {
    static Framework f;
    return f;
}

// Asks the screens from `next` on, one answer after the other; the last one lets the app end. A
// screen gone in the meantime has nothing to ask.
void askToQuitFrom(const std::vector<std::weak_ptr<IViewScreen>>& screens, std::size_t next) {
    for (; next < screens.size(); ++next) {
        if (auto screen = screens[next].lock()) {
            // The callback carries its own copy of the list, so the chain outlives this call. With
            // three screens and the second gone, screen 0's answer resumes at 1, skips it and asks
            // screen 2, whose answer resumes at 3 and requests the exit. A screen that never calls
            // back keeps the app running.
            screen->askToQuit([screens, next] { askToQuitFrom(screens, next + 1); });
            return;
        }
    }
    host::AppExit::request();
}

void setStage(double frameRate, display::StageQuality quality) {
    auto root = framework().root.lock();
    auto* stage = root ? root->stage() : nullptr;
    if (!stage) return;
    stage->setQuality(quality);
    stage->setFrameRate(frameRate);
}

}  // namespace

Kestrel::Kestrel() {
    throw std::logic_error("Kestrel should not be instantiated. Use static members intead");
}

std::shared_ptr<ILocator> Kestrel::locator() { return framework().locator; }
std::shared_ptr<INavigator> Kestrel::navigator() { return framework().navigator; }

void Kestrel::init(const std::shared_ptr<display::DisplayObjectContainer>& root) {
    auto screenLayer = std::make_shared<display::Sprite>();
    auto dialogLayer = std::make_shared<display::Sprite>();
    root->addChild(screenLayer);
    root->addChild(dialogLayer);

    auto dialogService = std::make_shared<KestrelDialogService>(dialogLayer);
    auto navigator = Navigator::make(screenLayer);
    auto locator = std::make_shared<Locator>();

    // A weak capture keeps the navigator from prolonging the dialog service's life; once that is
    // gone, the handler answers false.
    navigator->setBackKeyHandler([weak = std::weak_ptr<KestrelDialogService>(dialogService)] {
        auto dialogs = weak.lock();
        return dialogs && dialogs->dismissTopmost();
    });

    auto& f = framework();
    f.root = root;
    f.navigator = navigator;
    f.locator = locator;
    f.dialogs = dialogService;
    locator->RegisterConstant<IDialogService>(dialogService)
        .RegisterConstant<INavigator>(navigator)
        .Register<NavigationBar, INavigationToolbar>()
        .Register<KestrelCameraUi, ICustomCameraUi>();
}

void Kestrel::shutDown() {
    auto& f = framework();
    // Dialogs first: they may hold on to the screens beneath them.
    if (f.dialogs) f.dialogs->disposeAll();
    // disposeAll is called on the concrete class, hence the cast; before init the pointer is null
    // and the step is skipped.
    if (auto navigator = std::dynamic_pointer_cast<Navigator>(f.navigator)) navigator->disposeAll();
    motion::Juggler::main().reset();
    auto& sounds = SoundManager::Instance();
    sounds.stopAllSounds(false);
    sounds.removeAllSounds();
    sounds.setLibrary(nullptr);
    f.dialogs.reset();
    f.navigator.reset();
    f.locator.reset();
}

void Kestrel::requestQuit() {
    auto& f = framework();
    if (f.dialogs)
        while (f.dialogs->dismissTopmost()) {
        }
    auto navigator = std::dynamic_pointer_cast<Navigator>(f.navigator);
    if (!navigator) {
        host::AppExit::request();
        return;
    }
    const auto live = navigator->liveScreens();
    // Weak copies, because an answer may come much later and the pending question must not keep
    // closed screens alive.
    askToQuitFrom(std::vector<std::weak_ptr<IViewScreen>>(live.begin(), live.end()), 0);
}

void Kestrel::pause() {
    motion::Juggler::main().pauseAll();
    SoundManager::Instance().muteAllSounds();
    setStage(0, display::StageQuality::Low);
}

void Kestrel::resume() {
    motion::Juggler::main().resumeAll();
    auto& sounds = SoundManager::Instance();
    if (sounds.on()) sounds.unmuteAllSounds();
    // Both values are fixed, not restored from before the pause.
    setStage(40, display::StageQuality::High);
}

}  // namespace kestrel
