#include "display/Bitmap.h"

#include "display/Renderer.h"

namespace display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : smoothing_(smoothing) {
    setBitmapData(std::move(data));
}

Bitmap::~Bitmap() {
    if (data_) data_->changed.unsubscribe(subscription_);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    if (data_) data_->changed.unsubscribe(subscription_);
    data_ = std::move(data);
    if (data_) subscription_ = data_->changed.subscribe([this] { invalidate(); });
    invalidate();
}

void Bitmap::setSmoothing(bool smoothing) {
    smoothing_ = smoothing;
    invalidate();
}

Rect Bitmap::localBounds() const {
    if (!data_ || data_->disposed()) return {};
    return data_->rect();
}

bool Bitmap::hitsOwnContent(Point local) const { return localBounds().contains(local.x, local.y); }

void Bitmap::render(Renderer& renderer) const {
    if (!data_ || data_->disposed()) return;
    QPainter& p = renderer.painter();
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);
    const ColorTransform& ct = renderer.colorTransform();
    if (ct.onlyAlpha()) {
        const double opacity = p.opacity();
        p.setOpacity(opacity * ct.alphaMultiplier);
        p.drawImage(0, 0, data_->image());
        p.setOpacity(opacity);
    } else {
        QImage tinted = data_->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        applyColorTransformToImage(tinted, ct);
        p.drawImage(0, 0, tinted);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace display
