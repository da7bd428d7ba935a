#pragma once

#include "display/FitArea.h"

#include <cstdint>

namespace smudge {

class AbstractDrawingLayer;
class AbstractShapeLayer;

// What keeps a picture (a save, the draft of unsaved work) hears from each layer of the canvas,
// bottom first, what the layer holds of the picture. A canvas has its background before the layer
// of shapes or paint, so the colour is known by the time either arrives.
class IPictureRecorder {
public:
    virtual ~IPictureRecorder() = default;

    // The colour of the plain background; -1 when none was chosen.
    virtual void recordBackgroundColor(std::int32_t color) = 0;
    // Where a background painting lies that the shapes are placed against (the Bloom vase); it
    // comes before the shapes, as the colour does.
    virtual void recordPainting(const display::FitArea::Placement& placement) = 0;
    // A canvas of shapes, bottom-most first.
    virtual void recordShapes(const AbstractShapeLayer& layer) = 0;
    // A painted canvas: its photo and its paint.
    virtual void recordDrawing(const AbstractDrawingLayer& layer) = 0;
};

}  // namespace smudge
