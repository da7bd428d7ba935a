/*
 * Computes the tool column and the canvas rectangle from the device's scale factor and content
 * area.
 */
#include "smudge/canvas/PainterLayout.h"

#include "kestrel/Device.h"

#include <algorithm>

namespace smudge {

PainterLayout PainterLayout::measure() {
    using kestrel::Device;
    const double s = Device::scaleFactor();
    const display::Rect& content = Device::contentSize();
    PainterLayout l{};
    l.toolSize = std::max(40.0, 80 * s);
    l.toolHorizontalMargin = std::max(15.0, 28 * s);
    l.toolVerticalMargin = static_cast<std::int32_t>(9 * s);
    l.canvasMargin = 25 * s;
    l.canvasLeft = l.toolSize + 2 * l.toolHorizontalMargin;
    l.canvasHeight = static_cast<std::int32_t>(content.height - 2 * l.canvasMargin);
    // At scale 1 the column takes 80 + 2 * 28 = 136, so content 1024 wide leaves 1024 - 136 - 25 =
    // 863.
    l.canvasWidth = static_cast<std::int32_t>(content.width - l.canvasLeft - l.canvasMargin);
    l.canvasTop = content.y + l.canvasMargin;
    l.toolbarBottom = l.canvasTop + l.canvasHeight;
    return l;
}

}  // namespace smudge
