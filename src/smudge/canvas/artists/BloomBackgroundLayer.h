#pragma once

#include "display/FitArea.h"
#include "display/Geometry.h"
#include "display/MovieClip.h"
#include "display/Sprite.h"
#include "smudge/canvas/IBackgroundLayer.h"
#include "smudge/canvas/ICanvasLayer.h"

#include <memory>

namespace smudge {

// The background of the Bloom mode: a fixed painting with a vase, covering the drawing area. It
// tells the flower layer where the vase stands (the stems grow from its top) and where no flower
// may be planted.
class BloomBackgroundLayer final : public display::Sprite, public ICanvasLayer, public IBackgroundLayer {
public:
    BloomBackgroundLayer() = default;

    void setParentCanvas(Canvas& canvas) override { canvas_ = &canvas; }
    bool hasOwnContainer() const override { return true; }
    std::shared_ptr<display::DisplayObject> container() override { return shared(); }
    // Builds the painting, once however often it is called.
    void init() override;
    // The painting never changes.
    void reset() override {}
    void dispose() override;

    // The vase in the layer's coordinates, which are the canvas's.
    const display::Rect& vaseBounds() const { return vaseBounds_; }
    // Where the painting lies on a drawing area of that size: covering it, centred.
    display::FitArea::Placement placementIn(const display::Rect& area) const;
    // Presses on it plant nothing; null before init.
    const std::shared_ptr<display::MovieClip>& forbiddenArea() const { return forbiddenArea_; }

private:
    Canvas* canvas_ = nullptr;  // the canvas owns this layer
    display::Rect vaseBounds_;
    display::Rect paintingBounds_;  // in the painting's own coordinates
    std::shared_ptr<display::MovieClip> forbiddenArea_;
    bool initialised_ = false;
};

}  // namespace smudge
