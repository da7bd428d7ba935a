#pragma once

namespace smudge {

// Marks the layer whose clicks the canvas announces as backgroundClicked. One per canvas.
class IBackgroundLayer {
public:
    virtual ~IBackgroundLayer() = default;
};

}  // namespace smudge
