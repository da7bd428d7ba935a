#pragma once

#include "display/DisplayObjectContainer.h"
#include "display/Graphics.h"

#include <optional>

namespace display {

// A container with a vector drawing of its own beneath its children; it can be dragged.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    bool hitsOwnContent(Point local) const override { return graphics_.hitTest(local); }

    // Follows the pointer until stopDrag, keeping the offset at which it was grabbed (or its
    // origin under the pointer with lockCenter), its position held within `bounds` (parent space).
    void startDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
    void stopDrag();

protected:
    Rect ownBounds() const override { return graphics_.bounds(); }
    void renderOwn(Renderer& renderer) const override;

private:
    Graphics graphics_;
};

}  // namespace display
