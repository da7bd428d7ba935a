/*
 * Places a painting behind the flowers and keeps its placement, the vase's bounds and the filled
 * margins in step. init builds the clip once and goes through reset to placePainting, where all
 * three are brought up to date together. The canvas must be set before init, because reset reads
 * its bounds.
 */
#include "smudge/canvas/artists/BloomBackgroundLayer.h"

#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/FitArea.h"
#include "kestrel/Kestrel.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/utils/BitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace smudge {
namespace {

// The mean colour of one row of the painting at its own size.
std::uint32_t rowColour(const display::DisplayObject& painting, const display::Rect& bounds, double y) {
    display::BitmapData row(std::max(1, int(std::ceil(bounds.width))), 1, false, 0xFFFFFFFF);
    // Shifts the wanted row onto the bitmap's only one: with bounds.y at -10 and y at 0 the
    // painting moves down by 10.
    const auto matrix = display::Matrix::translation(-bounds.x, -(bounds.y + y));
    row.draw(painting, &matrix);
    return BitmapDataUtil::meanColour(row, row.rect()) & 0xFFFFFF;
}

}  // namespace

void BloomBackgroundLayer::init() {
    if (initialised_) return;
    painting_ = kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip("BloomBackground");
    addChild(painting_);
    // Measured in the painting's own space, so the scale set later does not alter it and
    // placements can be worked out from it again.
    paintingBounds_ = painting_->getBounds(painting_.get());
    forbiddenArea_ = painting_->getChildByNameAs<display::MovieClip>("forbiddenArea");
    // Must be set before reset, which returns at once without it.
    initialised_ = true;
    reset();
}

void BloomBackgroundLayer::reset() {
    if (!initialised_) return;
    const display::Rect& area = canvas_->defaultBounds();
    placePainting(placementIn({0, 0, area.width, area.height}));
}

display::FitArea::Placement BloomBackgroundLayer::placementIn(const display::Rect& area) const {
    // A 500 by 500 painting in a 1000 by 800 area is scaled by 2 and runs 100 over at top and
    // bottom.
    return display::FitArea::place(paintingBounds_, area, display::ScaleMode::ProportionalOutside,
                                   display::HorizontalAlign::Center, display::VerticalAlign::Middle);
}

void BloomBackgroundLayer::placePainting(const display::FitArea::Placement& placement) {
    placement_ = placement;
    painting_->setScaleX(placement.scaleX);
    painting_->setScaleY(placement.scaleY);
    painting_->setPosition(placement.x, placement.y);
    // Read after scale and position are set, since bounds in this layer's space depend on both.
    if (auto vase = painting_->getChildByName("vase")) vaseBounds_ = vase->getBounds(this);
    drawMargins();
}

void BloomBackgroundLayer::drawMargins() {
    // Cleared before the check below, so margins of an earlier placement go when the painting
    // covers the area again.
    graphics().clear();
    const display::Rect& area = canvas_->defaultBounds();
    const display::Rect painted = painting_->getBounds(this);
    const bool covered = painted.x <= 0 && painted.y <= 0 && painted.x + painted.width >= area.width &&
                         painted.y + painted.height >= area.height;
    if (covered) return;
    // Sky above, the ground's colour below; the painting lies over the seam.
    const double middle = painted.y + painted.height / 2;
    graphics().beginFill(rowColour(*painting_, paintingBounds_, 0));
    graphics().drawRect(0, 0, area.width, middle);
    graphics().endFill();
    // Height minus 1 is the last whole row; at the full height the sample would lie below the
    // painting.
    graphics().beginFill(rowColour(*painting_, paintingBounds_, paintingBounds_.height - 1));
    graphics().drawRect(0, middle, area.width, area.height - middle);
    graphics().endFill();
}

void BloomBackgroundLayer::recordIn(IPictureRecorder& recorder) const { recorder.recordPainting(placement_); }

void BloomBackgroundLayer::dispose() {
    // Lets a later init build a new painting, once a canvas has been set again.
    initialised_ = false;
    graphics().clear();
    if (painting_) removeChild(*painting_);
    painting_.reset();
    vaseBounds_ = {};
    forbiddenArea_.reset();
    canvas_ = nullptr;
}

}  // namespace smudge
