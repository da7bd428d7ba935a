#include "smudge/canvas/model/steps/ShapeAddStep.h"

#include "display/MovieClip.h"
#include "smudge/canvas/AbstractShapeLayer.h"

#include <algorithm>

namespace smudge {

IStep& ShapeAddStep::back() {
    auto layer = layer_.lock();
    if (layer && shape_ && shape_->parent() == layer.get()) {
        index_ = layer->getChildIndex(*shape_);
        layer->removeChild(*shape_);
    }
    return *this;
}

IStep& ShapeAddStep::forward() {
    auto layer = layer_.lock();
    // Its gestures and listeners stayed with the shape while it was out.
    if (layer && shape_ && !shape_->parent())
        layer->addChildAt(shape_, std::min(index_, layer->numChildren()));
    return *this;
}

void ShapeAddStep::dispose() {
    layer_.reset();
    shape_.reset();
}

}  // namespace smudge
