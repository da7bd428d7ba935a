#pragma once

#include "display/DisplayObject.h"
#include "display/Graphics.h"

namespace display {

// A vector drawing without children; taps on it go to its parent.
class Shape : public DisplayObject {
public:
    Shape();
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rect localBounds() const override { return graphics_.bounds(); }
    bool hitsOwnContent(Point local) const override { return graphics_.hitTest(local); }
    void render(Renderer& renderer) const override;

private:
    Graphics graphics_;
};

}  // namespace display
