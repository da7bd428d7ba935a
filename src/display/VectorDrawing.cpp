#include "display/VectorDrawing.h"

#include "display/RasterBudget.h"
#include "display/RenderCache.h"
#include "display/Renderer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

namespace display {

namespace {

// Where an element paints, drawn without antialiasing: a pixel is set where its centre is inside.
struct HitMask {
    QImage alpha;
    double scale = 1;  // mask pixels a document unit
    QPointF topLeft;   // of the painted bounds, in document units
};

}  // namespace

struct SvgDocument::Impl {
    QSvgRenderer renderer;
    std::map<std::string, Rect> painted;  // measured once an element
    std::map<std::string, HitMask> hitMasks;
    std::map<Look, std::weak_ptr<DisplayObject::RenderCache>> rasters;
};

std::shared_ptr<DisplayObject::RenderCache> SvgDocument::rasterFor(const Look& look) {
    auto& rasters = impl_->rasters;
    if (auto found = rasters.find(look); found != rasters.end()) {
        if (auto kept = found->second.lock()) return kept;
        rasters.erase(found);
    }
    // Looks no drawing holds any more go with the first new one.
    std::erase_if(rasters, [](const auto& entry) { return entry.second.expired(); });
    auto fresh = std::make_shared<DisplayObject::RenderCache>();
    rasters.emplace(look, fresh);
    return fresh;
}

SvgDocument::SvgDocument(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the whole type to delete it.
SvgDocument::~SvgDocument() = default;

std::shared_ptr<SvgDocument> SvgDocument::load(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (!QFile::exists(QString::fromStdString(path)) || !impl->renderer.load(QString::fromStdString(path)) ||
        !impl->renderer.isValid())
        throw std::runtime_error("Cannot read the drawing " + path);
    // The constructor is private, so make_shared could not reach it.
    return std::shared_ptr<SvgDocument>(new SvgDocument(path, std::move(impl)));
}

bool SvgDocument::hasElement(const std::string& id) const {
    return id.empty() || impl_->renderer.elementExists(QString::fromStdString(id));
}

namespace {
// Qt reports an element's bounds without the transforms of its parents, so they are applied here
// to reach document units: bounds 10 wide inside a group scaled by 2 give 20.
QRectF documentRect(QSvgRenderer& r, const std::string& id) {
    if (id.empty()) return r.viewBoxF();
    QString qid = QString::fromStdString(id);
    return r.transformForElement(qid).mapRect(r.boundsOnElement(qid));
}

// Qt's bounds of a stroke are those of bevelled joins: a round or mitred join at a sharp turn
// reaches past them. The element is drawn once, only around its bounds, and the pixels it
// paints there give its true extent, rounded outwards to the measuring grid.
Rect measurePainted(QSvgRenderer& renderer, const std::string& id, const QRectF& drawnInto) {
    constexpr double MeasuredSide = 256;     // pixels the longer side takes
    constexpr double MostPixelsPerUnit = 8;  // small elements are measured no finer
    constexpr int Room = 128;                // pixels each side for what reaches past
    const Rect reported{drawnInto.x(), drawnInto.y(), drawnInto.width(), drawnInto.height()};
    const double longest = std::max(drawnInto.width(), drawnInto.height());
    // A zero size would divide by zero below; written as a negation, the test also turns away NaN.
    if (!(longest > 0)) return reported;
    // An element of 100 by 50 units gets scale 2.56 and an image of 512 by 384 pixels, margins
    // included. Below 32 units the cap of 8 takes over.
    const double scale = std::min(MostPixelsPerUnit, MeasuredSide / longest);
    QImage image(int(std::ceil(drawnInto.width() * scale)) + 2 * Room,
                 int(std::ceil(drawnInto.height() * scale)) + 2 * Room, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The pixels the reported bounds touch, even in part, tell nothing: they are left out.
    const QRect inside(Room, Room, image.width() - 2 * Room, image.height() - 2 * Room);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // With the inside clipped away, a pixel that is not transparent afterwards can only lie beyond
    // the reported bounds.
    p.setClipRegion(QRegion(image.rect()).subtracted(inside));
    // QPainter applies the last of these calls first: the element's corner moves to zero, is
    // scaled, then lands on pixel (Room, Room).
    p.translate(Room, Room);
    p.scale(scale, scale);
    p.translate(-drawnInto.x(), -drawnInto.y());
    renderer.render(&p, QString::fromStdString(id), drawnInto);
    p.end();
    // Starting from the inside means the union can grow but never shrink.
    QRect painted = inside;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool besideInside = y >= inside.top() && y <= inside.bottom();
        for (int x = 0; x < image.width(); ++x) {
            // The clipped inside holds no paint, so the scan jumps over it; the margin guarantees
            // a pixel to continue from.
            if (besideInside && x == inside.left()) x = inside.right() + 1;
            if (x < image.width() && qAlpha(row[x]) != 0) painted |= QRect(x, y, 1, 1);
        }
    }
    // These undo the painter's mapping: at scale 2.56, pixel 120 lies 8 pixels before the corner,
    // which is 3.125 units.
    const auto unitsX = [&](int pixel) { return drawnInto.x() + (pixel - Room) / scale; };
    const auto unitsY = [&](int pixel) { return drawnInto.y() + (pixel - Room) / scale; };
    // A side nothing reached past keeps the reported value exactly, without rounding to the pixel
    // grid. On the right and bottom, 1 is added because QRect's right() and bottom() name the last
    // pixel, not its outer edge.
    const double l = painted.left() < inside.left() ? unitsX(painted.left()) : reported.left();
    const double t = painted.top() < inside.top() ? unitsY(painted.top()) : reported.top();
    const double r = painted.right() > inside.right() ? unitsX(painted.right() + 1) : reported.right();
    const double b = painted.bottom() > inside.bottom() ? unitsY(painted.bottom() + 1) : reported.bottom();
    return {l, t, r - l, b - t};
}

}  // namespace

Rect SvgDocument::elementBounds(const std::string& id) const {
    QRectF r = documentRect(impl_->renderer, id);
    return {r.x(), r.y(), r.width(), r.height()};
}

Rect SvgDocument::paintedBounds(const std::string& id) const {
    // A whole document shows only its view box.
    if (id.empty()) return elementBounds(id);
    // The map sits behind a pointer, so this const method can still fill it.
    auto& painted = impl_->painted;
    if (auto found = painted.find(id); found != painted.end()) return found->second;
    const Rect measured = measurePainted(impl_->renderer, id, documentRect(impl_->renderer, id));
    painted.emplace(id, measured);
    return measured;
}

bool SvgDocument::paints(const std::string& id, Point document) const {
    // Fine enough for a finger: at least half a document unit, and a few kilobytes an element.
    constexpr double MostPixelsPerUnit = 2;
    constexpr double LongestSide = 256;
    auto& masks = impl_->hitMasks;
    auto found = masks.find(id);
    if (found == masks.end()) {
        const Rect bounds = paintedBounds(id);
        HitMask mask;
        const double longest = std::max(bounds.width, bounds.height);
        mask.scale = longest > 0 ? std::min(MostPixelsPerUnit, LongestSide / longest) : 1;
        mask.topLeft = QPointF(bounds.x, bounds.y);
        mask.alpha = QImage(std::max(1, int(std::ceil(bounds.width * mask.scale))),
                            std::max(1, int(std::ceil(bounds.height * mask.scale))), QImage::Format_Alpha8);
        mask.alpha.fill(0);
        QPainter p(&mask.alpha);
        p.scale(mask.scale, mask.scale);
        p.translate(-bounds.x, -bounds.y);
        const QRectF drawnInto = documentRect(impl_->renderer, id);
        if (id.empty())
            impl_->renderer.render(&p, drawnInto);
        else
            impl_->renderer.render(&p, QString::fromStdString(id), drawnInto);
        p.end();
        found = masks.emplace(id, std::move(mask)).first;
    }
    const HitMask& mask = found->second;
    const int x = int(std::floor((document.x - mask.topLeft.x()) * mask.scale));
    const int y = int(std::floor((document.y - mask.topLeft.y()) * mask.scale));
    if (x < 0 || y < 0 || x >= mask.alpha.width() || y >= mask.alpha.height()) return false;
    return mask.alpha.constScanLine(y)[x] > 16;
}

VectorDrawing::VectorDrawing(std::shared_ptr<SvgDocument> document, std::string elementId, Point origin)
    : document_(std::move(document)), elementId_(std::move(elementId)), origin_(origin) {
    // Checked before the bounds are asked for; an empty id means the whole document and passes.
    if (!document_->hasElement(elementId_))
        throw std::runtime_error("The drawing " + document_->path() + " has no element " + elementId_);
    // With the origin at x 20, an element at x 30 in the document goes to x 10 locally.
    const auto local = [this](const Rect& r) {
        return Rect{r.x - origin_.x, r.y - origin_.y, r.width, r.height};
    };
    placed_ = local(document_->elementBounds(elementId_));
    bounds_ = local(document_->paintedBounds(elementId_));
}

VectorDrawing::~VectorDrawing() = default;

namespace {
// The renderer fits the element's own bounds to the target, so this must be given placed_; the
// wider bounds_ would stretch the drawing.
void paintElement(QPainter& p, SvgDocument& doc, const std::string& id, const Rect& placed) {
    QRectF target(placed.x, placed.y, placed.width, placed.height);
    if (id.empty())
        doc.impl().renderer.render(&p, target);
    else
        doc.impl().renderer.render(&p, QString::fromStdString(id), target);
}
}  // namespace

bool VectorDrawing::hitsOwnContent(Point local) const {
    if (!bounds_.contains(local.x, local.y)) return false;
    return document_->paints(elementId_, {local.x + origin_.x, local.y + origin_.y});
}

void VectorDrawing::releaseRasters() const {
    DisplayObject::releaseRasters();
    // Another drawing of the same look may come on in its place before the next frame.
    RasterBudget::shared().holdUntilDrawn(std::move(cache_));
    cache_.reset();
    look_.reset();
}

void VectorDrawing::render(Renderer& renderer) const {
    if (bounds_.isEmpty()) return;
    QPainter& p = renderer.painter();
    QTransform t = p.worldTransform();
    QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    QPointF origin(t.dx(), t.dy());
    QPointF fraction(origin.x() - std::floor(origin.x()), origin.y() - std::floor(origin.y()));
    const ColorTransform& ct = renderer.colorTransform();
    ColorTransform inner = ct;
    inner.alphaMultiplier = 1;
    const SvgDocument::Look look{
        elementId_,
        origin_.x,
        origin_.y,
        linear.m11(),
        linear.m12(),
        linear.m21(),
        linear.m22(),
        {inner.redMultiplier, inner.greenMultiplier, inner.blueMultiplier, inner.alphaMultiplier,
         inner.redOffset, inner.greenOffset, inner.blueOffset, inner.alphaOffset},
        renderer.highQuality()};
    // Drawn once per look, then reused while the drawing only moves: a part dragged by a finger
    // lands on whole pixels rather than being drawn again at every step, and every drawing of the
    // same element that looks the same (the frames of an animation) shows the same raster. While
    // an animation scales it from one draw to the next, a raster would not be drawn again.
    const bool moving = lastLinear_ && *lastLinear_ != linear;
    lastLinear_ = linear;
    if (moving) {
        cache_.reset();
        look_.reset();
    } else if (!cache_ || look_ != look) {
        cache_ = document_->rasterFor(look);
        look_ = look;
    }
    QImage image;
    QPointF offset;
    if (cache_ && !cache_->raster.empty()) {
        cache_->raster.touch();
        image = cache_->raster.image();
        offset = cache_->offset;
    } else {
        QTransform placed = linear * QTransform::fromTranslate(fraction.x(), fraction.y());
        // Nothing is drawn beyond the bounds: put back on whole pixels, the raster reaches at most
        // half a pixel past them, which the redraw of the stage covers.
        const QRect area =
            placed.mapRect(QRectF(bounds_.x, bounds_.y, bounds_.width, bounds_.height)).toAlignedRect();
        if (area.width() > 8192 || area.height() > 8192 || area.isEmpty()) return;
        image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing, renderer.highQuality());
        ip.setRenderHint(QPainter::SmoothPixmapTransform, true);
        ip.setWorldTransform(placed * QTransform::fromTranslate(-area.x(), -area.y()));
        paintElement(ip, *document_, elementId_, placed_);
        ip.end();
        applyColorTransformToImage(image, inner);
        offset = QPointF(area.topLeft()) - fraction;
        if (cache_ && cache_->raster.keep(image)) cache_->offset = offset;
    }
    const double opacity = p.opacity();
    p.resetTransform();
    p.setOpacity(opacity * ct.alphaMultiplier);
    const QPointF at = origin + offset;
    p.drawImage(QPointF(std::round(at.x()), std::round(at.y())), image);
    p.setOpacity(opacity);
    p.setWorldTransform(t);
}

}  // namespace display
