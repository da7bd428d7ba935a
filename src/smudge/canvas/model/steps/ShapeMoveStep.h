#pragma once

#include "display/Geometry.h"
#include "smudge/canvas/model/IStep.h"

#include <memory>

namespace display {
class MovieClip;
}

namespace smudge {

// A shape dragged to a new place; undoing it puts the shape back where the drag began, and
// bringing it again where the drag ended.
class ShapeMoveStep final : public IStep {
public:
    ShapeMoveStep(std::shared_ptr<display::MovieClip> shape, display::Point before)
        : shape_(std::move(shape)), before_(before) {}

    IStep& back() override;
    IStep& forward() override;
    void dispose() override { shape_.reset(); }

    const std::shared_ptr<display::MovieClip>& shape() const { return shape_; }
    display::Point before() const { return before_; }

private:
    std::shared_ptr<display::MovieClip> shape_;
    display::Point before_;
    display::Point after_;  // set by back
};

}  // namespace smudge
