#pragma once

#include "display/DisplayObject.h"

#include <QImage>
#include <QTransform>

namespace display {

// The raster of a cached object: good while its content and the non-translating part of its
// device transform stay the same, wherever it moves.
struct DisplayObject::RenderCache {
    QImage image;
    QPointF offset;          // device position of the image relative to the object's origin
    QTransform linear;       // the transform it was drawn with, translation removed
    QPointF fraction;        // sub-pixel part of the origin it was drawn at
    std::uint64_t version = 0;
    ColorTransform colorTransform;
};

}  // namespace display
