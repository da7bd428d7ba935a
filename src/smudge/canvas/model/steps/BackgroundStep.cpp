/*
 * Undoes or redoes a background colour change by setting the old or new colour on the layer, and
 * does nothing once the layer is gone.
 */
#include "smudge/canvas/model/steps/BackgroundStep.h"

#include "smudge/canvas/BackgroundLayer.h"

namespace smudge {

IStep& BackgroundStep::back() {
    if (auto layer = layer_.lock()) layer->setBackgroundColor(oldColor_, false);
    return *this;
}

IStep& BackgroundStep::forward() {
    if (auto layer = layer_.lock()) layer->setBackgroundColor(newColor_, false);
    return *this;
}

}  // namespace smudge
