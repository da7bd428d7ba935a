/*
 * Places a fixed painting over the drawing area and reads the vase's bounds and the forbidden area
 * from it. init takes its size from the parent canvas, so setParentCanvas must have run before.
 */
#include "smudge/canvas/artists/BloomBackgroundLayer.h"

#include "assets/Library.h"
#include "display/FitArea.h"
#include "kestrel/Kestrel.h"
#include "smudge/canvas/Canvas.h"

namespace smudge {

void BloomBackgroundLayer::init() {
    if (initialised_) return;
    auto painting = kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip("BloomBackground");
    addChild(painting);
    // The painting covers the whole drawing area, centred; the canvas mask cuts off what is left over.
    paintingBounds_ = painting->getBounds(painting.get());
    const display::Rect& area = canvas_->defaultBounds();
    const auto place = placementIn({0, 0, area.width, area.height});
    painting->setScaleX(place.scaleX);
    painting->setScaleY(place.scaleY);
    painting->setPosition(place.x, place.y);
    // Measured in this layer's coordinates, so only after the painting is scaled and moved.
    if (auto vase = painting->getChildByName("vase")) vaseBounds_ = vase->getBounds(this);
    forbiddenArea_ = painting->getChildByNameAs<display::MovieClip>("forbiddenArea");
    initialised_ = true;
}

display::FitArea::Placement BloomBackgroundLayer::placementIn(const display::Rect& area) const {
    // A 1000 by 500 painting on an 800 by 600 area needs the larger ratio, 1.2: it becomes 1200 by
    // 600 and overhangs by 200 on the left and right.
    return display::FitArea::place(paintingBounds_, area, display::ScaleMode::ProportionalOutside,
                                   display::HorizontalAlign::Center, display::VerticalAlign::Middle);
}

void BloomBackgroundLayer::dispose() {
    initialised_ = false;
    vaseBounds_ = {};
    forbiddenArea_.reset();
    canvas_ = nullptr;
}

}  // namespace smudge
