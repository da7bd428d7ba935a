/*
 * Lays out items, a title and a background across the top of a screen and reports taps on them by
 * id. The setters only record values; build sizes the bar, attaches what has been recorded and
 * puts the bar into its screen. From then on, adding or removing an item also changes the display
 * and the layout at once. One list of ids covers the title and both sides but holds its views
 * weakly, while title_, left_ and right_ keep them alive. A tap goes from a view's pointer binding
 * through that list to onAction_.
 */
#include "kestrel/navigation/NavigationBar.h"

#include "display/ColorTransform.h"
#include "kestrel/Device.h"
#include "kestrel/navigation/IViewScreen.h"
#include "kestrel/utils/ListUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestrel {

INavigationToolbar& NavigationBar::setParent(const std::shared_ptr<IViewScreen>& screen) {
    parent_ = screen;
    return *this;
}

// Read once, by build: a height set on a built bar changes nothing. While it is NaN, build takes
// the device's toolbar height.
INavigationToolbar& NavigationBar::setExplicitHeight(double height) {
    explicitHeight_ = height;
    return *this;
}

// Read at each layout, so on a built bar a new padding shows only when an item is next added or
// removed.
INavigationToolbar& NavigationBar::setHorizontalPadding(double padding) {
    horizontalPadding_ = padding;
    return *this;
}

INavigationToolbar& NavigationBar::setItemMargin(double margin) {
    itemMargin_ = margin;
    return *this;
}

INavigationToolbar& NavigationBar::setBackground(std::shared_ptr<display::DisplayObject> background) {
    background_ = std::move(background);
    return *this;
}

INavigationToolbar& NavigationBar::setBackgroundColor(std::uint32_t rgb) {
    backgroundColor_ = rgb;
    return *this;
}

// Applied as an item is attached, so items already on a built bar keep their colours. The title
// never takes the tint.
INavigationToolbar& NavigationBar::setTint(std::uint32_t rgb) {
    tint_ = rgb;
    return *this;
}

INavigationToolbar& NavigationBar::addTitleView(std::shared_ptr<display::DisplayObject> view,
                                                const std::string& id) {
    ids_.emplace_back(view, id);
    title_ = std::move(view);
    return *this;
}

INavigationToolbar& NavigationBar::addToLeft(std::shared_ptr<display::DisplayObject> item,
                                             const std::string& id) {
    if (hasItem(id)) throw std::invalid_argument("The item with id " + id + " has already been added");
    add(left_, std::move(item), id);
    return *this;
}

INavigationToolbar& NavigationBar::addToRight(std::shared_ptr<display::DisplayObject> item,
                                              const std::string& id) {
    if (hasItem(id)) throw std::invalid_argument("The item with id '" + id + "' has already been added");
    add(right_, std::move(item), id);
    return *this;
}

void NavigationBar::add(Items& side, std::shared_ptr<display::DisplayObject> item, const std::string& id) {
    if (!item) throw std::invalid_argument("The item with id " + id + " is missing");
    // Scripts and tests find a bar's items by their ids.
    item->setScriptId(id);
    side.push_back(item);
    ids_.emplace_back(item, id);
    // Before build the item is only recorded, because the bar height that layout needs is not
    // known yet; build attaches it later.
    if (built_) {
        attachItem(item);
        layout();
    }
}

void NavigationBar::removeItem(const std::string& id) {
    // This pointer keeps the item alive while the lists below let go of it one by one.
    auto item = getItem(id);
    if (!item) throw std::invalid_argument("The item with id " + id + " does not exist");
    taps_.erase(item.get());
    // An item of a bar that is not built yet has not been added as a child.
    if (item->parent() == this) removeChild(*item);
    std::erase_if(ids_, [&](const auto& entry) { return entry.first.lock() == item; });
    if (!ListUtil::tryRemoveItem(left_, item)) ListUtil::tryRemoveItem(right_, item);
    if (title_ == item) title_.reset();
    if (built_) layout();
}

bool NavigationBar::hasItem(const std::string& id) const { return getItem(id) != nullptr; }

std::shared_ptr<display::DisplayObject> NavigationBar::getItem(const std::string& id) const {
    for (const auto& [object, itemId] : ids_) {
        if (itemId != id) continue;
        // An entry whose view has gone is passed over, so its id counts as free and a later entry
        // with the same id can still be found.
        if (auto item = object.lock()) return item;
    }
    return nullptr;
}

void NavigationBar::build() {
    auto screen = std::dynamic_pointer_cast<display::DisplayObjectContainer>(parent_.lock());
    // The bar needs a living parent that is also a container. Without one, or when already built,
    // the call does nothing and raises no error.
    if (built_ || !screen) return;
    barHeight_ = std::isnan(explicitHeight_) ? Device::toolbarHeight() : explicitHeight_;
    const display::Rect area{0, 0, Device::deviceSize().width, barHeight_};

    area_ = std::make_shared<display::FitArea>(area, display::ScaleMode::Stretch);
    if (backgroundColor_ != 0) area_->setFillColor(backgroundColor_);
    addChild(area_);
    if (background_) area_->setContent(background_);

    if (title_) {
        listenToTaps(*title_);
        addChild(title_);
        // The title is scaled and centred in the whole bar, without regard to the items at either
        // side, and layout does not move it again.
        auto place =
            display::FitArea::place(title_->localBounds(), area, display::ScaleMode::ProportionalInside,
                                    display::HorizontalAlign::Center, display::VerticalAlign::Middle);
        title_->setScaleX(place.scaleX);
        title_->setScaleY(place.scaleY);
        title_->setPosition(place.x, place.y);
    }
    for (const auto& item : left_) attachItem(item);
    for (const auto& item : right_) attachItem(item);
    layout();
    // Added last, so that the bar lies above whatever content the screen already has.
    screen->addChild(shared());
    built_ = true;
}

void NavigationBar::attachItem(const std::shared_ptr<display::DisplayObject>& item) {
    listenToTaps(*item);
    // Every pixel takes the tint and keeps its own opacity.
    if (tint_ != 0) item->setColorTransform(display::ColorTransform::tint(tint_));
    addChild(item);
}

void NavigationBar::listenToTaps(display::DisplayObject& object) {
    const display::DisplayObject* tapped = &object;
    // Keyed by the object's address, so binding the same object again replaces its earlier
    // binding. The id is looked up at the moment of the tap, and the first entry for that view
    // wins.
    taps_[tapped] = std::make_unique<display::PointerBinding>(object, display::EventType::Click,
                                                              [this, tapped](display::PointerEvent&) {
                                                                  for (const auto& [view, id] : ids_) {
                                                                      if (view.lock().get() == tapped) {
                                                                          onAction_.dispatch(id);
                                                                          return;
                                                                      }
                                                                  }
                                                              });
}

void NavigationBar::fitToBar(display::DisplayObject& item) const {
    // Setting the height changes the vertical scale; copying that to the horizontal one keeps the
    // proportions. It must come before layout reads the item's width.
    item.setHeight(barHeight_);
    item.setScaleX(item.scaleY());
    item.setY(barHeight_ / 2);
}

void NavigationBar::layout() {
    // Fixed at the first layout: later changes of the defaults leave a built bar alone.
    if (std::isnan(horizontalPadding_))
        horizontalPadding_ = Device::scalePixels(DefaultHorizontalPadding, DefaultHorizontalPadding);
    if (std::isnan(itemMargin_)) itemMargin_ = Device::scalePixels(DefaultItemMargin, DefaultItemMargin);

    // With padding 20 and margin 15, left items 40 and 30 wide stand at x 20 and 20 + 40 + 15 =
    // 75.
    double position = horizontalPadding_;
    for (const auto& item : left_) {
        fitToBar(*item);
        item->setX(position);
        position += itemMargin_ + item->width();
    }
    position = Device::deviceSize().width - horizontalPadding_;
    // Runs backwards, so the item added last gets the edge. On a device 640 wide with padding 20
    // and margin 15, items added 40 and then 30 wide stand at 535 and 590: 620 - 30 = 590, then
    // 575 - 40 = 535.
    for (auto it = right_.rbegin(); it != right_.rend(); ++it) {
        auto& item = **it;
        fitToBar(item);
        item.setX(position - item.width());
        position -= itemMargin_ + item.width();
    }
}

void NavigationBar::dispose() {
    // The bindings go first, while the lists still hold the views they were made for.
    taps_.clear();
    removeChildren();
    if (area_) {
        // Takes the background out of the fitting area, so that the area no longer holds it.
        area_->removeChildren();
        area_.reset();
    }
    onAction_.unsubscribeAll();
    ids_.clear();
    left_.clear();
    right_.clear();
    title_.reset();
    background_.reset();
}

}  // namespace kestrel
