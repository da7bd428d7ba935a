#include "display/Renderer.h"

#include "display/Bitmap.h"
#include "display/DisplayObjectContainer.h"
#include "display/GraphicsCompiled.h"
#include "display/RenderCache.h"
#include "display/Shape.h"
#include "display/Sprite.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace display {

QTransform toQTransform(const Matrix& m) { return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty); }

namespace {

ColorTransform ownColorTransform(const DisplayObject& object) {
    ColorTransform own = object.colorTransform();
    own.alphaMultiplier *= object.alpha();
    return own;
}

// The filled area of a mask, in the space its matrix leads to.
void collectMaskPath(const DisplayObject& object, const QTransform& toDevice, QPainterPath& out) {
    if (!object.visible()) return;
    const Graphics* graphics = nullptr;
    if (auto* shape = dynamic_cast<const Shape*>(&object)) graphics = &shape->graphics();
    if (auto* sprite = dynamic_cast<const Sprite*>(&object)) graphics = &sprite->graphics();
    if (graphics && !graphics->empty()) {
        for (auto& item : graphics->compiled().items) {
            QPainterPath p = toDevice.map(item.isFill ? item.path : item.outline);
            out = out.isEmpty() ? p : out.united(p);
        }
    } else if (!dynamic_cast<const DisplayObjectContainer*>(&object)) {
        Rect b = object.localBounds();
        QPainterPath p;
        p.addRect(QRectF(b.x, b.y, b.width, b.height));
        p = toDevice.map(p);
        out = out.isEmpty() ? p : out.united(p);
    }
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        for (auto& child : container->children())
            collectMaskPath(*child, toQTransform(child->transformMatrix()) * toDevice, out);
    }
}

// Clips the painter to the mask of `object`, drawn with `transform` to the device.
void clipToMask(QPainter& painter, const DisplayObject& object, const QTransform& transform) {
    const auto& mask = object.mask();
    Matrix maskToObject = mask->concatenatedMatrix().then(object.concatenatedMatrix().inverted());
    QPainterPath path;
    collectMaskPath(*mask, toQTransform(maskToObject) * transform, path);
    QTransform saved = painter.worldTransform();
    painter.resetTransform();
    painter.setClipPath(path, Qt::IntersectClip);
    painter.setWorldTransform(saved);
}

// What a group's image depends on besides its content: how it is placed and coloured.
struct GroupLook {
    QTransform linear;      // the device transform, translation removed
    QPointF origin;         // the device position of the object's origin
    ColorTransform colors;  // without the group's alpha, which applies to its image as a whole
};

GroupLook groupLook(const QTransform& transform, const ColorTransform& ct) {
    GroupLook look;
    look.linear = QTransform(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0);
    look.origin = QPointF(transform.dx(), transform.dy());
    look.colors = ct;
    look.colors.alphaMultiplier = 1;
    return look;
}

// The raster cache of an object, made at its first draw as a bitmap; null while it has none.
DisplayObject::RenderCache* groupCacheOf(const DisplayObject& object) {
    if (object.cacheAsBitmap() && !object.renderCache())
        object.setRenderCache(std::make_unique<DisplayObject::RenderCache>());
    return object.renderCache();
}

// Whether the kept raster shows the object as this draw would. Where the object moved by a part
// of a pixel, the raster lands on the nearest whole pixel instead of being drawn again: a tile
// sliding in eases through a new fraction every frame.
bool rasterFits(const DisplayObject::RenderCache& cache, const DisplayObject& object, const GroupLook& look) {
    return !cache.raster.empty() && cache.version == object.version() && cache.linear == look.linear &&
           cache.colorTransform == look.colors;
}

// Keeps the image of the whole object, wherever it is on the surface, for the draws to come.
void keepRaster(DisplayObject::RenderCache& cache, const DisplayObject& object, const QImage& image,
                QPointF offset, const GroupLook& look) {
    if (!cache.raster.keep(image)) return;
    cache.offset = offset;
    cache.linear = look.linear;
    cache.version = object.version();
    cache.colorTransform = look.colors;
}

}  // namespace

Renderer::Renderer(QPainter& painter, bool highQuality, QRect cull)
    : painter_(painter), highQuality_(highQuality), cull_(cull) {
    if (cull_.isEmpty()) cull_ = QRect(0, 0, painter_.device()->width(), painter_.device()->height());
    painter_.setRenderHint(QPainter::Antialiasing, highQuality);
    painter_.setRenderHint(QPainter::TextAntialiasing, highQuality);
}

bool Renderer::reachesCull(const DisplayObject& object, const QTransform& transform) const {
    const Rect local = object.visibleLocalBounds();
    if (local.isEmpty()) return false;
    const double pad = object.effectReach() + 1;
    const QRectF device =
        transform.mapRect(QRectF(local.x, local.y, local.width, local.height)).adjusted(-pad, -pad, pad, pad);
    return device.intersects(QRectF(cull_));
}

QColor Renderer::color(std::uint32_t rgb, double alpha) const {
    auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
    std::uint32_t argb = colorTransform_.apply((a << 24) | (rgb & 0xFFFFFF));
    return QColor::fromRgba(argb);
}

void Renderer::renderChild(const DisplayObject& object) {
    if (!object.visible() || object.isMask()) return;
    QTransform transform = toQTransform(object.transformMatrix()) * painter_.worldTransform();
    if (!reachesCull(object, transform)) return;
    renderPlaced(object, transform, colorTransform_.concat(ownColorTransform(object)), false);
}

void Renderer::renderRoot(const DisplayObject& object, const QTransform& placement,
                          const ColorTransform& extra) {
    renderPlaced(object, placement, extra, true);
}

bool Renderer::needsGroup(const DisplayObject& object) const {
    // A picture alone is one image whether it is drawn straight or first into a layer of its own.
    const bool oneImage = object.blendMode() == BlendMode::Layer && !object.mask() &&
                          dynamic_cast<const Bitmap*>(&object) != nullptr;
    return !object.filters().empty() || (object.blendMode() != BlendMode::Normal && !oneImage) ||
           object.cacheAsBitmap();
}

void Renderer::renderPlaced(const DisplayObject& object, const QTransform& transform,
                            const ColorTransform& ct, bool asRoot) {
    if (asRoot ? !object.filters().empty() : needsGroup(object)) {
        renderGroup(object, transform, ct);
        return;
    }
    // A full save of the painter per object costs more than drawing most shapes: only a mask,
    // which clips, needs one; everything else puts back what it changes.
    const bool clips = object.mask() != nullptr;
    const QTransform outer = painter_.worldTransform();
    if (clips) painter_.save();
    ColorTransform saved = colorTransform_;
    colorTransform_ = ct;
    painter_.setWorldTransform(transform);
    if (clips) clipToMask(painter_, object, transform);
    if (auto bg = object.opaqueBackground()) {
        Rect b = object.localBounds();
        painter_.fillRect(QRectF(b.x, b.y, b.width, b.height), color(*bg, 1));
    }
    object.render(*this);
    colorTransform_ = saved;
    if (clips)
        painter_.restore();
    else
        painter_.setWorldTransform(outer);
}

void Renderer::renderGroup(const DisplayObject& object, const QTransform& transform,
                           const ColorTransform& ct) {
    const Rect local = object.localBounds();
    if (local.isEmpty()) return;
    const GroupLook look = groupLook(transform, ct);
    auto* cache = groupCacheOf(object);
    // An object cached as a bitmap while its scale changes is drawn like any group until it
    // rests: a raster per frame would only be thrown away at the next one.
    const bool cached = cache && !cache->scaleChanged(look.linear);
    const QRect area = groupArea(object, local, transform, cached);
    if (area.isEmpty()) return;
    if (cached && rasterFits(*cache, object, look)) {
        cache->raster.touch();
        const QPointF at = look.origin + cache->offset;
        compositeGroup(object, cache->raster.image(), QPointF(std::round(at.x()), std::round(at.y())),
                       ct.alphaMultiplier);
        return;
    }
    const QImage image = drawGroupImage(object, local, transform, area, look.colors);
    const QPointF offset = QPointF(area.topLeft()) - look.origin;
    if (cache) cache->raster.clear();
    if (cached) keepRaster(*cache, object, image, offset, look);
    compositeGroup(object, image, look.origin + offset, ct.alphaMultiplier);
}

QRect Renderer::groupArea(const DisplayObject& object, const Rect& local, const QTransform& transform,
                          bool whole) const {
    double margin = 0;
    for (auto& f : object.filters()) margin += filterMargin(f);
    QRectF device = transform.mapRect(QRectF(local.x, local.y, local.width, local.height));
    device.adjust(-margin - 1, -margin - 1, margin + 1, margin + 1);
    // Only what can reach the part of the surface being drawn needs drawing.
    if (!whole) device = device.intersected(QRectF(cull_).adjusted(-margin, -margin, margin, margin));
    QRect area = device.toAlignedRect();
    area.setWidth(std::min(area.width(), 8192));
    area.setHeight(std::min(area.height(), 8192));
    return area;
}

QImage Renderer::drawGroupImage(const DisplayObject& object, const Rect& local, const QTransform& transform,
                                QRect area, const ColorTransform& colors) const {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        Renderer sub(p, highQuality_);
        sub.colorTransform_ = colors;
        const QTransform toImage = transform * QTransform::fromTranslate(-area.x(), -area.y());
        p.setWorldTransform(toImage);
        if (object.mask()) clipToMask(p, object, toImage);
        if (auto bg = object.opaqueBackground())
            p.fillRect(QRectF(local.x, local.y, local.width, local.height), sub.color(*bg, 1));
        object.render(sub);
    }
    for (auto& f : object.filters()) applyFilterToImage(image, f);
    return image;
}

void Renderer::compositeGroup(const DisplayObject& object, const QImage& image, QPointF at, double alpha) {
    const QTransform outer = painter_.worldTransform();
    const double opacity = painter_.opacity();
    painter_.resetTransform();
    painter_.setOpacity(opacity * alpha);
    painter_.setCompositionMode(compositionFor(object.blendMode()));
    painter_.drawImage(at, image);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setOpacity(opacity);
    painter_.setWorldTransform(outer);
}

QPainter::CompositionMode compositionFor(BlendMode mode) {
    return mode == BlendMode::Multiply ? QPainter::CompositionMode_Multiply
                                       : QPainter::CompositionMode_SourceOver;
}

}  // namespace display
