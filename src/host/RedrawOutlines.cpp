/*
 * Tints and frames each rectangle in device pixels, ignoring the painter's transform and restoring
 * its state afterwards.
 */
#include "host/RedrawOutlines.h"

#include <QPainter>
#include <QPen>

namespace host {

void paintRedrawOutlines(QPainter& painter, const std::vector<QRect>& rects, double scaleX, double scaleY) {
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(QColor(255, 0, 160, 40));
    painter.setPen(QPen(QColor(255, 0, 160), 2));
    // Inset by half the 2-pixel pen: a width of 10 at scale 2 gives 18, outlined within 20.
    for (const QRect& r : rects)
        painter.drawRect(
            QRectF(r.x() * scaleX + 1, r.y() * scaleY + 1, r.width() * scaleX - 2, r.height() * scaleY - 2));
    painter.restore();
}

}  // namespace host
