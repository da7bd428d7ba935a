#pragma once

#include <cstdint>

namespace smudge {

// Where a painter screen puts its tool column and its canvas, in device pixels, from the device
// profile (the toolbar height must be set by then). The palettes open where the canvas begins,
// and the gallery's thumbnails take the canvas's shape.
struct PainterLayout {
    double toolSize;
    double toolHorizontalMargin;
    std::int32_t toolVerticalMargin;
    double canvasMargin;
    double canvasLeft;
    double canvasTop;
    std::int32_t canvasWidth;
    std::int32_t canvasHeight;
    double toolbarBottom;  // where the tool column ends, level with the canvas's bottom

    static PainterLayout measure();
};

}  // namespace smudge
