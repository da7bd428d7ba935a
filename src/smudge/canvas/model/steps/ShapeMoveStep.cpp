/*
 * Switches a shape between two positions; the later one is learned only in back, so back must run
 * before forward.
 */
#include "smudge/canvas/model/steps/ShapeMoveStep.h"

#include "display/MovieClip.h"

namespace smudge {

IStep& ShapeMoveStep::back() {
    if (!shape_) return *this;
    after_ = {shape_->x(), shape_->y()};
    shape_->setPosition(before_.x, before_.y);
    return *this;
}

IStep& ShapeMoveStep::forward() {
    if (shape_) shape_->setPosition(after_.x, after_.y);
    return *this;
}

}  // namespace smudge
