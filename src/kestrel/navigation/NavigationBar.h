#pragma once

#include "display/FitArea.h"
#include "display/Sprite.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "display/PointerBinding.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {

// A screen's own bar across the top of the device, as tall as the toolbar. Items stand with
// their origin on their left edge and vertical centre; left items run from the left edge, right
// items end at the right edge with the one added last outermost. Items can come and go after
// build; the others move to make room or close the gap.
class NavigationBar final : public display::Sprite, public INavigationToolbar {
public:
    // Design distances, scaled to the device (never below themselves) at the first layout.
    static inline std::int32_t DefaultHorizontalPadding = 20;
    static inline std::int32_t DefaultItemMargin = 15;

    NavigationBar() = default;

    signals::Signal<std::string>& onAction() override { return onAction_; }

    INavigationToolbar& setParent(const std::shared_ptr<IViewScreen>& screen) override;
    INavigationToolbar& setExplicitHeight(double height) override;
    INavigationToolbar& setHorizontalPadding(double padding) override;
    INavigationToolbar& setItemMargin(double margin) override;
    INavigationToolbar& setBackground(std::shared_ptr<display::DisplayObject> background) override;
    INavigationToolbar& setBackgroundColor(std::uint32_t rgb) override;
    INavigationToolbar& setTint(std::uint32_t rgb) override;
    INavigationToolbar& addTitleView(std::shared_ptr<display::DisplayObject> view,
                                     const std::string& id = "title") override;
    INavigationToolbar& addToLeft(std::shared_ptr<display::DisplayObject> item,
                                  const std::string& id) override;
    INavigationToolbar& addToRight(std::shared_ptr<display::DisplayObject> item,
                                   const std::string& id) override;
    void removeItem(const std::string& id) override;
    bool hasItem(const std::string& id) const override;
    std::shared_ptr<display::DisplayObject> getItem(const std::string& id) const override;
    void build() override;
    void dispose() override;

    bool built() const { return built_; }
    double barHeight() const { return barHeight_; }

private:
    using Items = std::vector<std::shared_ptr<display::DisplayObject>>;

    void add(Items& side, std::shared_ptr<display::DisplayObject> item, const std::string& id);
    void attachItem(const std::shared_ptr<display::DisplayObject>& item);
    void listenToTaps(display::DisplayObject& object);
    void layout();
    void fitToBar(display::DisplayObject& item) const;

    signals::Signal<std::string> onAction_;
    // In the order mapped; a view dropped by everyone else leaves its id with it.
    std::vector<std::pair<std::weak_ptr<display::DisplayObject>, std::string>> ids_;
    std::map<const display::DisplayObject*, std::unique_ptr<display::PointerBinding>> taps_;
    std::shared_ptr<display::DisplayObject> title_;
    Items left_;
    Items right_;
    std::shared_ptr<display::DisplayObject> background_;
    std::shared_ptr<display::FitArea> area_;
    std::weak_ptr<IViewScreen> parent_;  // the screen owns its bar
    double explicitHeight_ = std::numeric_limits<double>::quiet_NaN();
    double horizontalPadding_ = std::numeric_limits<double>::quiet_NaN();
    double itemMargin_ = std::numeric_limits<double>::quiet_NaN();
    double barHeight_ = 0;
    std::uint32_t backgroundColor_ = 0;
    std::uint32_t tint_ = 0;
    bool built_ = false;
};

}  // namespace kestrel
