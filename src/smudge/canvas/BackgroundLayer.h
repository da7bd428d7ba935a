#pragma once

#include "display/Sprite.h"
#include "smudge/canvas/IBackgroundLayer.h"
#include "smudge/canvas/ICanvasLayer.h"

#include <cstdint>

namespace smudge {

// The plain background: a rectangle of one colour over the drawing area, whose colour the child
// can change, each change an undoable step.
class BackgroundLayer final : public display::Sprite, public ICanvasLayer, public IBackgroundLayer {
public:
    explicit BackgroundLayer(std::uint32_t defaultBackgroundColor = 0xFFFFFF);

    void setParentCanvas(Canvas& canvas) override { canvas_ = &canvas; }
    bool hasOwnContainer() const override { return true; }
    std::shared_ptr<display::DisplayObject> container() override { return shared(); }
    void init() override;
    void recordIn(IPictureRecorder& recorder) const override;
    // Back to the default colour, recorded like any change (the canvas then empties its history).
    void reset() override;
    void dispose() override;

    // Fades the background to `color` (to the default colour for the unset marker 0xFFFFFFFF).
    // With `record`, the colour before is raised as a step so that it can be restored. Without
    // `fade` the colour is there at once (a picture drawn before any frame passes).
    void setBackgroundColor(std::uint32_t color, bool record = true, bool fade = true);
    // The colour chosen last; -1 until one is chosen.
    std::int32_t currentBackgroundColor() const { return currentBackgroundColor_; }
    std::uint32_t defaultBackgroundColor() const { return defaultBackgroundColor_; }

private:
    std::uint32_t defaultBackgroundColor_;
    std::int32_t currentBackgroundColor_ = -1;
    Canvas* canvas_ = nullptr;  // the canvas owns this layer
};

}  // namespace smudge
