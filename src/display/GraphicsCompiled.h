#pragma once

#include "display/Graphics.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>

#include <vector>

namespace display {

struct Graphics::Compiled {
    struct Item {
        QPainterPath path;
        bool isFill;
        std::uint32_t argb;    // unpremultiplied colour with alpha
        QPen pen;              // for strokes; its colour is set when drawn
        QPainterPath outline;  // a stroke's outline, for hit tests
    };
    std::vector<Item> items;
    Rect bounds;
};

}  // namespace display
