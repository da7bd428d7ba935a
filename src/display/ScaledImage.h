#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

namespace display {

// An image scaled along the axes, each device pixel sampled from the image on its own, so that a
// pixel comes out the same whichever part of the surface is being drawn. Qt's raster engine
// steps its sampling across the surface in fixed point from where the clip begins: at scales
// other than powers of two, a redraw of part of the stage would differ from a whole one.
class ScaledImage {
public:
    // Whether `toDevice` only scales (up or down, never flipping) and moves, by other than powers of
    // two: at those Qt's steps are exact, and Qt draws faster.
    static bool fits(const QTransform& toDevice);
    // The device pixels whose centres fall on an image of `size` placed by `toDevice`.
    static QRect area(QSize size, const QTransform& toDevice);
    // The device pixels of `area` (inside the image's own area), from the nearest image pixel or,
    // when `smooth`, from the four around it; premultiplied.
    static QImage sample(const QImage& image, const QTransform& toDevice, QRect area, bool smooth);
};

}  // namespace display
