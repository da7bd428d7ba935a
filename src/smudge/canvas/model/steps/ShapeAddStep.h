#pragma once

#include "smudge/canvas/model/IStep.h"

#include <cstdint>
#include <memory>

namespace display {
class MovieClip;
}

namespace smudge {

class AbstractShapeLayer;

// A shape put on a shape layer; undoing it takes the shape out again, and bringing it again puts it
// back at the place it had among the others.
class ShapeAddStep final : public IStep {
public:
    ShapeAddStep(const std::shared_ptr<AbstractShapeLayer>& layer, std::shared_ptr<display::MovieClip> shape)
        : layer_(layer), shape_(std::move(shape)) {}

    IStep& back() override;
    IStep& forward() override;
    void dispose() override;

    const std::shared_ptr<display::MovieClip>& shape() const { return shape_; }

private:
    std::weak_ptr<AbstractShapeLayer> layer_;
    std::shared_ptr<display::MovieClip> shape_;
    std::int32_t index_ = 0;  // in the layer, when it was taken out
};

}  // namespace smudge
