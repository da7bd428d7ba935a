#include "display/Renderer.h"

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
    return !object.filters().empty() || object.blendMode() != BlendMode::Normal || object.cacheAsBitmap();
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
    Rect local = object.localBounds();
    if (local.isEmpty()) return;
    double margin = 0;
    for (auto& f : object.filters()) margin += filterMargin(f);
    QTransform linear(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0);
    QPointF origin(transform.dx(), transform.dy());
    QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
    QPointF fraction = origin - whole;

    auto* cache = object.renderCache();
    if (object.cacheAsBitmap() && !cache) {
        object.setRenderCache(std::make_unique<DisplayObject::RenderCache>());
        cache = object.renderCache();
    }
    // An object cached as a bitmap while its scale changes is drawn like any group until it
    // rests: a raster per frame would only be thrown away at the next one.
    const bool moving = cache && cache->scaleChanged(linear);
    const bool cached = cache && !moving;

    QRectF device = transform.mapRect(QRectF(local.x, local.y, local.width, local.height));
    device.adjust(-margin - 1, -margin - 1, margin + 1, margin + 1);
    if (!cached) {
        // Only what can reach the part of the surface being drawn needs drawing.
        device = device.intersected(QRectF(cull_).adjusted(-margin, -margin, margin, margin));
    }
    QRect area = device.toAlignedRect();
    if (area.isEmpty()) return;
    area.setWidth(std::min(area.width(), 8192));
    area.setHeight(std::min(area.height(), 8192));

    double groupAlpha = ct.alphaMultiplier;
    ColorTransform inner = ct;
    inner.alphaMultiplier = 1;

    bool reuse = cached && !cache->raster.empty() && cache->version == object.version() &&
                 cache->linear == linear && cache->colorTransform == inner &&
                 std::abs(cache->fraction.x() - fraction.x()) < 0.01 &&
                 std::abs(cache->fraction.y() - fraction.y()) < 0.01;
    QImage image;
    QPointF offset;
    if (reuse) {
        cache->raster.touch();
        image = cache->raster.image();
        offset = cache->offset;
    } else {
        image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            Renderer sub(p, highQuality_);
            sub.colorTransform_ = inner;
            QTransform toImage = transform * QTransform::fromTranslate(-area.x(), -area.y());
            p.setWorldTransform(toImage);
            if (object.mask()) clipToMask(p, object, toImage);
            if (auto bg = object.opaqueBackground())
                p.fillRect(QRectF(local.x, local.y, local.width, local.height), sub.color(*bg, 1));
            object.render(sub);
        }
        for (auto& f : object.filters()) applyFilterToImage(image, f);
        offset = QPointF(area.topLeft()) - origin;
        if (cache) cache->raster.clear();
        // A cache holds the whole object, wherever it is on the surface.
        if (cached && cache->raster.keep(image)) {
            cache->offset = offset;
            cache->linear = linear;
            cache->fraction = fraction;
            cache->version = object.version();
            cache->colorTransform = inner;
        }
    }

    const QTransform outer = painter_.worldTransform();
    const double opacity = painter_.opacity();
    painter_.resetTransform();
    painter_.setOpacity(opacity * groupAlpha);
    painter_.setCompositionMode(compositionFor(object.blendMode()));
    painter_.drawImage(origin + offset, image);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setOpacity(opacity);
    painter_.setWorldTransform(outer);
}

QPainter::CompositionMode compositionFor(BlendMode mode) {
    return mode == BlendMode::Multiply ? QPainter::CompositionMode_Multiply
                                       : QPainter::CompositionMode_SourceOver;
}

}  // namespace display
