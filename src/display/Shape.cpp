#include "display/Shape.h"

#include "display/GraphicsCompiled.h"
#include "display/GraphicsPainter.h"

#include <optional>

#include <QPainterPath>

namespace display {

namespace {

// The part of a filled rectangle that can reach the pixels being drawn, with a margin of two
// device pixels each way, so that every pixel inside is shaded exactly as by the whole rectangle.
// Qt rasterises a path whole however little of it the clip lets through: a canvas's ground drawn
// again under each small change would cost a whole fill every time.
std::optional<QRectF> reachingPart(const Renderer& renderer, const QRectF& rect) {
    const QTransform& t = renderer.transform();
    if (t.type() > QTransform::TxScale || !t.isInvertible()) return rect;
    const QRectF reach = t.inverted().mapRect(QRectF(renderer.cull()).adjusted(-2, -2, 2, 2));
    const QRectF part = rect.intersected(reach);
    if (part.isEmpty()) return std::nullopt;
    return part;
}

}  // namespace

void paintGraphics(Renderer& renderer, const Graphics& graphics) {
    if (graphics.empty()) return;
    QPainter& p = renderer.painter();
    for (auto& item : graphics.compiled().items) {
        QColor c = renderer.color(item.argb & 0xFFFFFF, (item.argb >> 24) / 255.0);
        if (c.alpha() == 0) continue;
        if (item.isFill && item.rect) {
            if (const auto part = reachingPart(renderer, *item.rect)) {
                QPainterPath path;
                path.addRect(*part);
                p.fillPath(path, c);
            }
        } else if (item.isFill) {
            p.fillPath(item.path, c);
        } else {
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
