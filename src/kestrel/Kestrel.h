#pragma once

#include "kestrel/ILocator.h"
#include "kestrel/navigation/INavigator.h"

#include <memory>

namespace display {
class DisplayObjectContainer;
}

namespace kestrel {

// The framework's facade: the one locator and the one navigator of the app, valid after init
// (null before). It also pauses the whole app while the system has it in the background.
class Kestrel final {
public:
    // Only the static members are meant to be used.
    Kestrel();

    static std::shared_ptr<ILocator> locator();
    static std::shared_ptr<INavigator> navigator();

    // Puts the screen layer and, above it, the dialog layer under the root; creates the navigator,
    // the dialog service and the locator, and registers the framework's services.
    static void init(const std::shared_ptr<display::DisplayObjectContainer>& root);

    // The app is ending, while the platform is still alive: the dialogs and the screens are
    // released, every tween and delayed call dropped, the sounds forgotten, and the locator with
    // its services let go. locator and navigator are null afterwards.
    static void shutDown();

    // The app is asked to end (Ctrl+Q, the window closed, the session ending): whatever a dialog was
    // asking is dropped, then each live screen, the current one first, may ask about unsaved work;
    // the app ends once every one has let it go. Before init it ends at once.
    static void requestQuit();

    // The app went to the background: tweens and delayed calls freeze where they stand, every
    // sound is muted, and the stage draws nothing. Repeating either call does no harm.
    static void pause();
    // The app is in front again: everything goes on from where it stood; sounds switched off stay off.
    static void resume();
};

}  // namespace kestrel
