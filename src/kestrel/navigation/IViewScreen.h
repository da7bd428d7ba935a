#pragma once

#include "kestrel/IDisposable.h"
#include "signals/Signal.h"

#include <functional>
#include <memory>
#include <string>

namespace kestrel {

class INavigationToolbar;

// What the navigator needs of a screen: build it, move it in and out with a transition action,
// tell it when it may take input, release it (and possibly build it again later).
class IViewScreen : public virtual IDisposable {
public:
    virtual std::string trackingName() const = 0;
    virtual bool historyEnabled() const = 0;
    virtual std::shared_ptr<INavigationToolbar> navigationToolbar() const = 0;
    virtual signals::Signal<>& shown() = 0;   // the screen has finished appearing
    virtual signals::Signal<>& hidden() = 0;  // the screen has finished disappearing
    virtual void create() = 0;
    virtual void show(const std::string& action) = 0;
    virtual void hide(const std::string& action) = 0;
    virtual void onPause() = 0;
    virtual void onResume() = 0;
    // The app is asked to end while this screen is alive: a screen with unsaved work asks first;
    // `quit` runs when the app may go, at once, after an answer, or never when the child stays.
    virtual void askToQuit(const std::function<void()>& quit) { quit(); }
    // The back key on this screen: what the screen shows over itself may go first, and a screen with
    // unsaved work asks; `back` goes back a screen, at once, after an answer, or never.
    virtual void askToGoBack(const std::function<void()>& back) { back(); }
};

}  // namespace kestrel
