#include "display/VectorDrawing.h"

#include "display/RasterBudget.h"
#include "display/RenderCache.h"
#include "display/Renderer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace display {

struct SvgDocument::Impl {
    QSvgRenderer renderer;
};

SvgDocument::SvgDocument(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {}
SvgDocument::~SvgDocument() = default;

std::shared_ptr<SvgDocument> SvgDocument::load(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (!QFile::exists(QString::fromStdString(path)) || !impl->renderer.load(QString::fromStdString(path)) ||
        !impl->renderer.isValid())
        throw std::runtime_error("Cannot read the drawing " + path);
    return std::shared_ptr<SvgDocument>(new SvgDocument(path, std::move(impl)));
}

bool SvgDocument::hasElement(const std::string& id) const {
    return id.empty() || impl_->renderer.elementExists(QString::fromStdString(id));
}

namespace {
QRectF documentRect(QSvgRenderer& r, const std::string& id) {
    if (id.empty()) return r.viewBoxF();
    QString qid = QString::fromStdString(id);
    return r.transformForElement(qid).mapRect(r.boundsOnElement(qid));
}
}  // namespace

Rect SvgDocument::elementBounds(const std::string& id) const {
    QRectF r = documentRect(impl_->renderer, id);
    return {r.x(), r.y(), r.width(), r.height()};
}

VectorDrawing::VectorDrawing(std::shared_ptr<SvgDocument> document, std::string elementId, Point origin)
    : document_(std::move(document)), elementId_(std::move(elementId)), origin_(origin) {
    if (!document_->hasElement(elementId_))
        throw std::runtime_error("The drawing " + document_->path() + " has no element " + elementId_);
    Rect r = document_->elementBounds(elementId_);
    bounds_ = {r.x - origin_.x, r.y - origin_.y, r.width, r.height};
}

VectorDrawing::~VectorDrawing() = default;

namespace {
void paintElement(QPainter& p, SvgDocument& doc, const std::string& id, const Rect& localBounds) {
    QRectF target(localBounds.x, localBounds.y, localBounds.width, localBounds.height);
    if (id.empty())
        doc.impl().renderer.render(&p, target);
    else
        doc.impl().renderer.render(&p, QString::fromStdString(id), target);
}
}  // namespace

bool VectorDrawing::hitsOwnContent(Point local) const {
    if (!bounds_.contains(local.x, local.y)) return false;
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter p(&probe);
    p.translate(-local.x + 0.5, -local.y + 0.5);
    paintElement(p, *document_, elementId_, bounds_);
    p.end();
    return qAlpha(probe.pixel(0, 0)) > 16;
}

void VectorDrawing::releaseRasters() const {
    DisplayObject::releaseRasters();
    if (cache_) cache_->raster.clear();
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
    if (!cache_) cache_ = std::make_unique<RenderCache>();
    RenderCache& cache = *cache_;
    const bool moving = cache.scaleChanged(linear);

    // Drawn once per scale and colour, then reused while the drawing only moves: a part dragged
    // by a finger lands on whole pixels rather than being drawn again at every step.
    bool fresh = !cache.raster.empty() && cache.linear == linear && cache.colorTransform == inner;
    QImage image;
    QPointF offset;
    if (fresh) {
        cache.raster.touch();
        image = cache.raster.image();
        offset = cache.offset;
    } else {
        QTransform placed = linear * QTransform::fromTranslate(fraction.x(), fraction.y());
        QRect area =
            placed.mapRect(QRectF(bounds_.x, bounds_.y, bounds_.width, bounds_.height)).toAlignedRect();
        area.adjust(-1, -1, 1, 1);
        if (area.width() > 8192 || area.height() > 8192 || area.isEmpty()) return;
        image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing, renderer.highQuality());
        ip.setRenderHint(QPainter::SmoothPixmapTransform, true);
        ip.setWorldTransform(placed * QTransform::fromTranslate(-area.x(), -area.y()));
        paintElement(ip, *document_, elementId_, bounds_);
        ip.end();
        applyColorTransformToImage(image, inner);
        offset = QPointF(area.topLeft()) - fraction;
        cache.raster.clear();
        if (!moving && cache.raster.keep(image)) {
            cache.offset = offset;
            cache.linear = linear;
            cache.colorTransform = inner;
        }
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
