#pragma once

#include "display/Sprite.h"
#include "kestrel/Kestrel.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "kestrel/navigation/INavigator.h"
#include "kestrel/navigation/IViewScreen.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel {

// The base of every screen: its own navigation bar, the shown and hidden signals, and the default
// transitions (push slides in from the right, pop from the left, a modal rises from the bottom
// while the screen it covers moves up a fifth of the height).
//
// A subclass calls the base create first, may then turn history off, configures its bar and
// builds its content; the navigator builds the bar afterwards, on top of that content. The same
// object may be created again after dispose and must then build itself anew.
class ViewScreen : public display::Sprite, public virtual IViewScreen {
public:
    ViewScreen() = default;

    // The class name without namespace; every screen of the app names itself.
    std::string trackingName() const override { return className(); }
    bool historyEnabled() const override { return _historyEnabled; }
    std::shared_ptr<INavigationToolbar> navigationToolbar() const override { return navigationToolbar_; }
    // New at every create, gone after dispose.
    signals::Signal<>& shown() override;
    signals::Signal<>& hidden() override;

    void create() override;
    void show(const std::string& action) override;
    // An action it does not know leaves the screen where it stands, and hidden never comes.
    void hide(const std::string& action) override;
    void onPause() override {}
    void onResume() override {}
    // A second dispose without a create between fails: there is nothing left to release.
    void dispose() override;

    template <class... Views>
    void addChildren(const std::shared_ptr<Views>&... views) {
        (addChild(views), ...);
    }
    void addChildren(const std::vector<std::shared_ptr<display::DisplayObject>>& views);

protected:
    template <class T>
    static std::shared_ptr<T> GetService() {
        auto locator = Kestrel::locator();
        if (!locator) throw std::logic_error("Kestrel has not been initialised");
        return locator->GetService<T>();
    }

    std::shared_ptr<INavigator> navigator() const { return navigator_.lock(); }

    // The id of every tapped item of the bar.
    virtual void onNavigationToolbarAction(const std::string& itemId);

    bool _historyEnabled = false;

    // The "show:" and "hide:" lines of every transition.
    void log(const char* label, const std::string& action) const;

private:
    std::weak_ptr<INavigator> navigator_;  // the navigator owns its screens
    std::shared_ptr<INavigationToolbar> navigationToolbar_;
    // Shared, so that a dispatch outlives a dispose that its own subscribers cause.
    std::shared_ptr<signals::Signal<>> shown_;
    std::shared_ptr<signals::Signal<>> hidden_;
};

}  // namespace kestrel
