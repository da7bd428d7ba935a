#pragma once

#include "display/ColorTransform.h"
#include "display/RasterBudget.h"
#include "display/TextField.h"

#include <QTextLayout>
#include <QTransform>

#include <memory>
#include <optional>

namespace display {

struct TextField::Layout {
    std::unique_ptr<QTextLayout> text;
    QString string;
    double textWidth = 0;
    double textHeight = 0;
    int lines = 0;

    // The text as last drawn, rasterised: drawn again only when the text, its colours or its
    // scale change, not when it only moves or fades. It goes with the layout.
    RasterBudget::Slot raster;
    QPointF rasterOffset;  // device position of the raster relative to the field's origin
    QTransform rasterLinear;
    ColorTransform rasterColors;
    bool rasterHighQuality = false;
    // The transform of the draw before: a field whose scale changes between draws is on the move
    // and is drawn directly, as a raster of this scale would not be drawn again.
    std::optional<QTransform> lastLinear;
};

}  // namespace display
