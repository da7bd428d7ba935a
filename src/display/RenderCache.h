#pragma once

#include "display/DisplayObject.h"
#include "display/RasterBudget.h"

#include <QImage>
#include <QTransform>

#include <optional>

namespace display {

// The raster of a cached object: good while its content and the non-translating part of its
// device transform stay the same, wherever it moves.
struct DisplayObject::RenderCache {
    RasterBudget::Slot raster;
    QPointF offset;     // device position of the image relative to the object's origin
    QTransform linear;  // the transform it was drawn with, translation removed
    std::uint64_t version = 0;
    ColorTransform colorTransform;
    // The transform of the draw before: an object whose scale changes from one draw to the next
    // is on the move, and a raster of this scale would not be drawn again.
    std::optional<QTransform> lastLinear;

    // Whether this draw's transform scales or turns differently from the draw before.
    bool scaleChanged(const QTransform& drawnLinear) {
        const bool changed = lastLinear && *lastLinear != drawnLinear;
        lastLinear = drawnLinear;
        return changed;
    }
};

}  // namespace display
