/*
 * Takes an added shape out of its layer, but only while that layer is still its parent, so a shape
 * already removed is left alone.
 */
#include "smudge/canvas/model/steps/ShapeAddStep.h"

#include "display/MovieClip.h"
#include "smudge/canvas/AbstractShapeLayer.h"

namespace smudge {

IStep& ShapeAddStep::back() {
    auto layer = layer_.lock();
    if (layer && shape_ && shape_->parent() == layer.get()) layer->removeChild(*shape_);
    return *this;
}

void ShapeAddStep::dispose() {
    layer_.reset();
    shape_.reset();
}

}  // namespace smudge
