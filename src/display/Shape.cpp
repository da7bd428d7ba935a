/*
 * Paints compiled fills and strokes in their stored order, each coloured through the renderer's
 * current colour transform. The shape also gives its graphics a callback that invalidates it.
 */
#include "display/Shape.h"

#include "display/GraphicsCompiled.h"
#include "display/GraphicsPainter.h"

namespace display {

void paintGraphics(Renderer& renderer, const Graphics& graphics) {
    if (graphics.empty()) return;
    QPainter& p = renderer.painter();
    for (auto& item : graphics.compiled().items) {
        QColor c = renderer.color(item.argb & 0xFFFFFF, (item.argb >> 24) / 255.0);
        if (c.alpha() == 0) continue;
        if (item.isFill) {
            p.fillPath(item.path, c);
        } else {
            // Copied, so that this draw's colour does not end up in the compiled item.
            QPen pen = item.pen;
            pen.setColor(c);
            p.strokePath(item.path, pen);
        }
    }
}

Shape::Shape() {
    graphics_.setOwnerChanged([this] { invalidate(); });
}

void Shape::render(Renderer& renderer) const { paintGraphics(renderer, graphics_); }

}  // namespace display
