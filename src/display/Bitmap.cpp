#include "display/Bitmap.h"

#include "display/Renderer.h"
#include "display/ScaledImage.h"

namespace display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : smoothing_(smoothing) {
    setBitmapData(std::move(data));
}

Bitmap::~Bitmap() {
    if (data_) data_->changed.unsubscribe(subscription_);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    if (data == data_) return;
    invalidate();
    if (data_) data_->changed.unsubscribe(subscription_);
    data_ = std::move(data);
    // A smoothed or scaled bitmap spreads a pixel into its neighbours: one pixel more each way.
    if (data_)
        subscription_ = data_->changed.subscribe([this](const std::vector<Rect>& rects) {
            std::vector<Rect> spread;
            spread.reserve(rects.size());
            for (const Rect& r : rects) spread.push_back({r.x - 1, r.y - 1, r.width + 2, r.height + 2});
            invalidateRects(spread);
        });
}

Rect Bitmap::localBounds() const {
    if (!data_ || data_->disposed()) return {};
    return data_->rect();
}

bool Bitmap::hitsOwnContent(Point local) const { return localBounds().contains(local.x, local.y); }

namespace {

// Draws `image` at `at` under the painter's transform, through the colour transform: a change of
// alpha alone goes to the painter's opacity, anything else tints a copy.
void drawThrough(QPainter& p, QPoint at, QImage image, const ColorTransform& ct) {
    if (ct.onlyAlpha()) {
        const double opacity = p.opacity();
        p.setOpacity(opacity * ct.alphaMultiplier);
        p.drawImage(at, image);
        p.setOpacity(opacity);
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    applyColorTransformToImage(image, ct);
    p.drawImage(at, image);
}

}  // namespace

void Bitmap::render(Renderer& renderer) const {
    if (!data_ || data_->disposed()) return;
    QPainter& p = renderer.painter();
    const QTransform toDevice = p.worldTransform();
    if (ScaledImage::fits(toDevice)) {
        // Sampled here rather than by Qt, so that a part of the stage drawn again matches the whole.
        const QRect area = ScaledImage::area(data_->image().size(), toDevice).intersected(renderer.cull());
        if (area.isEmpty()) return;
        p.resetTransform();
        drawThrough(p, area.topLeft(), ScaledImage::sample(data_->image(), toDevice, area, smoothing_),
                    renderer.colorTransform());
        p.setWorldTransform(toDevice);
        return;
    }
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);
    drawThrough(p, QPoint(0, 0), data_->image(), renderer.colorTransform());
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace display
