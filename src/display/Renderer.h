#pragma once

#include "display/ColorTransform.h"
#include "display/DisplayObject.h"
#include "display/Filters.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

namespace display {

QTransform toQTransform(const Matrix& m);

// Draws display objects through a QPainter: each object's transform, colour transform, filters,
// blend mode, mask and bitmap cache. Objects draw their own content through it.
class Renderer {
public:
    // Objects whose pixels fall wholly outside `cull` (device pixels; the whole device when
    // empty) are not drawn.
    Renderer(QPainter& painter, bool highQuality, QRect cull = {});

    QPainter& painter() { return painter_; }
    const ColorTransform& colorTransform() const { return colorTransform_; }
    bool highQuality() const { return highQuality_; }
    // The device pixels being drawn.
    QRect cull() const { return cull_; }
    // The current local-to-device transform.
    QTransform transform() const { return painter_.worldTransform(); }

    // Draws an object placed through its own transform (children of a container).
    void renderChild(const DisplayObject& object);
    // Draws an object as a root: `placement` instead of its own transform, and its own colour
    // transform, filters and blend mode (BitmapData::draw).
    void renderRoot(const DisplayObject& object, const QTransform& placement, const ColorTransform& extra);

    // A colour through the current colour transform.
    QColor color(std::uint32_t rgb, double alpha) const;

private:
    void renderPlaced(const DisplayObject& object, const QTransform& transform, const ColorTransform& ct,
                      bool asRoot);
    bool needsGroup(const DisplayObject& object) const;
    // Draws an object alone into an image, or takes the one its bitmap cache kept, and puts the
    // image on the surface with the object's alpha and blend mode.
    void renderGroup(const DisplayObject& object, const QTransform& transform, const ColorTransform& ct);
    // The device pixels the image of a group covers: all of it when `whole`, otherwise what can
    // reach the cull rectangle.
    QRect groupArea(const DisplayObject& object, const Rect& local, const QTransform& transform,
                    bool whole) const;
    // The object drawn alone into an image covering `area`, its mask and filters applied.
    QImage drawGroupImage(const DisplayObject& object, const Rect& local, const QTransform& transform,
                          QRect area, const ColorTransform& colors) const;
    void compositeGroup(const DisplayObject& object, const QImage& image, QPointF at, double alpha);

    // Whether an object placed by `transform` can put a pixel inside the cull rectangle.
    bool reachesCull(const DisplayObject& object, const QTransform& transform) const;

    QPainter& painter_;
    bool highQuality_;
    QRect cull_;
    ColorTransform colorTransform_;
};

// Pixel operations the renderer and BitmapData share.
void applyFilterToImage(QImage& image, const Filter& filter);
void applyColorTransformToImage(QImage& image, const ColorTransform& ct);
QPainter::CompositionMode compositionFor(BlendMode mode);

}  // namespace display
