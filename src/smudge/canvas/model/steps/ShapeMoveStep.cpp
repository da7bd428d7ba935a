/*
 * Sets the shape to its stored position; after dispose it does nothing.
 */
#include "smudge/canvas/model/steps/ShapeMoveStep.h"

#include "display/MovieClip.h"

namespace smudge {

IStep& ShapeMoveStep::back() {
    if (shape_) shape_->setPosition(before_.x, before_.y);
    return *this;
}

}  // namespace smudge
