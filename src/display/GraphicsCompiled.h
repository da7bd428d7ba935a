#pragma once

#include "display/Graphics.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>

#include <optional>
#include <vector>

namespace display {

struct Graphics::Compiled {
    struct Item {
        QPainterPath path;
        bool isFill;
        std::uint32_t argb;    // unpremultiplied colour with alpha
        QPen pen;              // for strokes; its colour is set when drawn
        QPainterPath outline;  // a stroke's outline, for hit tests
        // A fill that is one rectangle alone, which is filled only as far as it can show.
        std::optional<QRectF> rect;
    };
    std::vector<Item> items;
    Rect bounds;
};

}  // namespace display
