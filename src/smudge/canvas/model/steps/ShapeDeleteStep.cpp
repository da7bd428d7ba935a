/*
 * Takes a group of shapes off a layer and puts them back. The layer is held weakly, so both
 * directions do nothing once it is gone or dispose has run.
 */
#include "smudge/canvas/model/steps/ShapeDeleteStep.h"

#include "display/MovieClip.h"
#include "smudge/canvas/AbstractShapeLayer.h"

#include <algorithm>

namespace smudge {

IStep& ShapeDeleteStep::back() {
    auto layer = layer_.lock();
    if (!layer) return *this;
    // Lowest index first: each shape then finds below it exactly the shapes that were below it.
    auto ascending = shapes_;
    // Each shape needs an entry in indexes_, or at() throws. Shapes from 3 and 1 return as 1, then
    // 3.
    std::stable_sort(ascending.begin(), ascending.end(),
                     [this](const auto& a, const auto& b) { return indexes_.at(a) < indexes_.at(b); });
    for (const auto& shape : ascending) layer->addChildAt(shape, indexes_.at(shape));
    for (const auto& shape : shapes_) {
        layer->addShapeSelectionGestures(shape);
        layer->addShapeMouseListeners(shape);
    }
    return *this;
}

IStep& ShapeDeleteStep::forward() {
    if (auto layer = layer_.lock()) layer->takeOut(shapes_);
    return *this;
}

void ShapeDeleteStep::dispose() {
    layer_.reset();
    shapes_.clear();
    indexes_.clear();
}

}  // namespace smudge
