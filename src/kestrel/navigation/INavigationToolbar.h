#pragma once

#include "kestrel/IDisposable.h"
#include "signals/Signal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace display {
class DisplayObject;
}

namespace kestrel {

class IViewScreen;

// The bar across the top of a screen: background, title, and tappable items on the left and on
// the right. Setters chain; they take effect when the navigator builds the bar. Taps arrive as
// the item's id through onAction.
class INavigationToolbar : public IDisposable {
public:
    virtual signals::Signal<std::string>& onAction() = 0;

    virtual INavigationToolbar& setParent(const std::shared_ptr<IViewScreen>& screen) = 0;
    virtual INavigationToolbar& setExplicitHeight(double height) = 0;
    virtual INavigationToolbar& setHorizontalPadding(double padding) = 0;
    virtual INavigationToolbar& setItemMargin(double margin) = 0;
    virtual INavigationToolbar& setBackground(std::shared_ptr<display::DisplayObject> background) = 0;
    virtual INavigationToolbar& setBackgroundColor(std::uint32_t rgb) = 0;  // 0: none
    virtual INavigationToolbar& setTint(std::uint32_t rgb) = 0;             // 0: none
    virtual INavigationToolbar& addTitleView(std::shared_ptr<display::DisplayObject> view,
                                             const std::string& id = "title") = 0;
    virtual INavigationToolbar& addToLeft(std::shared_ptr<display::DisplayObject> item,
                                          const std::string& id) = 0;
    virtual INavigationToolbar& addToRight(std::shared_ptr<display::DisplayObject> item,
                                           const std::string& id) = 0;
    virtual void removeItem(const std::string& id) = 0;
    virtual bool hasItem(const std::string& id) const = 0;
    virtual std::shared_ptr<display::DisplayObject> getItem(const std::string& id) const = 0;
    virtual void build() = 0;
};

}  // namespace kestrel
