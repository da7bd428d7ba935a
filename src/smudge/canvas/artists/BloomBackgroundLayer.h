#pragma once

#include "display/FitArea.h"
#include "display/Geometry.h"
#include "display/MovieClip.h"
#include "display/Sprite.h"
#include "smudge/canvas/IBackgroundLayer.h"
#include "smudge/canvas/ICanvasLayer.h"

#include <memory>

namespace smudge {

// The background of the Bloom mode: a fixed painting with a vase, covering the drawing area of a
// new picture. A picture saved on a screen of another shape brings the painting where it lay in
// that picture, fitted whole into this area; what it leaves bare above and below takes the colour
// of its top and bottom edges. It tells the flower layer where the vase stands (the stems grow
// from its top) and where no flower may be planted.
class BloomBackgroundLayer final : public display::Sprite, public ICanvasLayer, public IBackgroundLayer {
public:
    BloomBackgroundLayer() = default;

    void setParentCanvas(Canvas& canvas) override { canvas_ = &canvas; }
    bool hasOwnContainer() const override { return true; }
    std::shared_ptr<display::DisplayObject> container() override { return shared(); }
    // Builds the painting, once however often it is called.
    void init() override;
    // A new picture: the painting covers the area again.
    void reset() override;
    void dispose() override;
    // Hands the snapshot where the painting lies, which the flowers are placed against.
    void recordIn(IPictureRecorder& recorder) const override;

    // The vase in the layer's coordinates, which are the canvas's.
    const display::Rect& vaseBounds() const { return vaseBounds_; }
    // Where the painting lies on a new picture's drawing area of that size: covering it, centred.
    display::FitArea::Placement placementIn(const display::Rect& area) const;
    // Where it lies now, in the layer's coordinates.
    const display::FitArea::Placement& placement() const { return placement_; }
    // Moves the painting, and the vase and the forbidden area with it, before flowers are planted
    // against it: stems already grown stay as they are.
    void placePainting(const display::FitArea::Placement& placement);
    // Presses on it plant nothing; null before init.
    const std::shared_ptr<display::MovieClip>& forbiddenArea() const { return forbiddenArea_; }

private:
    // Fills what the painting leaves bare of the drawing area, or nothing when it covers it.
    void drawMargins();

    Canvas* canvas_ = nullptr;  // the canvas owns this layer
    std::shared_ptr<display::MovieClip> painting_;
    display::FitArea::Placement placement_{1, 1, 0, 0};
    display::Rect vaseBounds_;
    display::Rect paintingBounds_;  // in the painting's own coordinates
    std::shared_ptr<display::MovieClip> forbiddenArea_;
    bool initialised_ = false;
};

}  // namespace smudge
