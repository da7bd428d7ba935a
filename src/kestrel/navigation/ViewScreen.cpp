/*
 * Gives a screen its life cycle: create fetches its services and makes new signals, show and hide
 * slide it in or out, and dispose undoes create so that it can run again. The action string picks
 * the direction of each slide. When a slide ends, its callback dispatches shown or hidden, and the
 * navigator carries on from there.
 */
#include "kestrel/navigation/ViewScreen.h"

#include "kestrel/Device.h"
#include "kestrel/navigation/Navigator.h"
#include "kestrel/utils/Log.h"
#include "motion/Juggler.h"

namespace kestrel {

signals::Signal<>& ViewScreen::shown() {
    // Holds before the first create and again after a dispose.
    if (!shown_) throw std::logic_error("The screen has not been created");
    return *shown_;
}

signals::Signal<>& ViewScreen::hidden() {
    if (!hidden_) throw std::logic_error("The screen has not been created");
    return *hidden_;
}

void ViewScreen::create() {
    navigator_ = GetService<INavigator>();
    navigationToolbar_ = GetService<INavigationToolbar>();
    // The bar needs its parent before it is built, since its build does nothing without one.
    navigationToolbar_->setParent(std::dynamic_pointer_cast<IViewScreen>(shared()));
    navigationToolbar_->onAction().subscribe(
        [this](const std::string& id) { onNavigationToolbarAction(id); });
    // Set at every create, so a subclass that wants no history must turn it off after this call,
    // each time.
    _historyEnabled = true;
    shown_ = std::make_shared<signals::Signal<>>();
    hidden_ = std::make_shared<signals::Signal<>>();
}

void ViewScreen::log(const char* label, const std::string& action) const {
    Log::line(std::string(label) + " " + trackingName() + " - Action: " + action);
}

void ViewScreen::show(const std::string& action) {
    log("show:", action);
    const double width = Device::deviceSize().width;
    const double height = Device::deviceSize().height;
    auto self = shared();
    auto vars = motion::TweenVars().onComplete([this] {
        if (auto signal = shown_) signal->dispatch();
    });
    auto& juggler = motion::Juggler::main();
    if (action == Navigator::PopAction) {
        // A push has left this object at minus the width. Resetting x makes 0 the end of the
        // slide: on a device 640 wide it runs from -640 to 0.
        setX(0);
        juggler.from(self, Navigator::TransitionDuration,
                     vars.x(-width).ease(Navigator::TransitionOutFunction));
    } else if (action == Navigator::PushModalAction) {
        juggler.from(self, Navigator::TransitionDuration,
                     vars.y(height).ease(Navigator::TransitionInFunction));
    } else if (action == Navigator::PopModalAction) {
        // The covered screen was only moved up, so it returns from where it stands.
        juggler.to(self, Navigator::TransitionDuration, vars.y(0).ease(Navigator::TransitionInFunction));
    } else {
        juggler.from(self, Navigator::TransitionDuration,
                     vars.x(width).ease(Navigator::TransitionInFunction));
    }
}

void ViewScreen::hide(const std::string& action) {
    log("hide:", action);
    const double width = Device::deviceSize().width;
    const double height = Device::deviceSize().height;
    auto vars = motion::TweenVars().ease(Navigator::TransitionOutFunction);
    if (action == Navigator::PushAction) {
        vars.x(-width);
    } else if (action == Navigator::PopAction) {
        vars.x(width);
    } else if (action == Navigator::PushModalAction) {
        vars.y(-Device::heightPercentToPixels(0.2));
    } else if (action == Navigator::PopModalAction) {
        vars.y(height);
    } else {
        return;
    }
    // Drawn once and moved as a picture.
    setCacheAsBitmap(true);
    vars.onComplete([this] {
        // Back to live drawing before anyone is told: a screen under a modal stays in view, and a
        // subscriber may dispose this one.
        setCacheAsBitmap(false);
        if (auto signal = hidden_) signal->dispatch();
    });
    motion::Juggler::main().to(shared(), Navigator::TransitionDuration, vars);
}

void ViewScreen::dispose() {
    if (!shown_) throw std::logic_error("The screen has already been disposed");
    // Stopped first, because the tweens' callbacks use this object and its signals.
    motion::Juggler::main().killTweensOf(this);
    // A slide cut short never reaches the callback that would have turned the cache off.
    setCacheAsBitmap(false);
    removeChildren();
    shown_->unsubscribeAll();
    hidden_->unsubscribeAll();
    shown_.reset();
    hidden_.reset();
    navigator_.reset();
    if (navigationToolbar_) {
        // Disposing the bar also drops its subscribers, among them the one made in create that
        // points to this screen.
        navigationToolbar_->dispose();
        navigationToolbar_.reset();
    }
}

void ViewScreen::addChildren(const std::vector<std::shared_ptr<display::DisplayObject>>& views) {
    // Added in the given order, so later views lie above earlier ones.
    for (const auto& view : views) addChild(view);
}

void ViewScreen::onNavigationToolbarAction(const std::string&) {}

}  // namespace kestrel
