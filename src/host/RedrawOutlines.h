#pragma once

#include <QRect>

#include <vector>

class QPainter;

namespace host {

// Outlines the rectangles a frame drew again, in stage pixels scaled by `scaleX` and `scaleY`
// to the painter's device: what --show-redraw puts over the picture.
void paintRedrawOutlines(QPainter& painter, const std::vector<QRect>& rects, double scaleX = 1,
                         double scaleY = 1);

}  // namespace host
