#pragma once

#include "display/BitmapData.h"
#include "display/DisplayObject.h"

#include <memory>

namespace display {

// Shows a pixel buffer at its origin; it draws again whenever the buffer changes.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return smoothing_; }

    Rect localBounds() const override;
    bool hitsOwnContent(Point local) const override;
    void render(Renderer& renderer) const override;

private:
    std::shared_ptr<BitmapData> data_;
    signals::SubscriptionId subscription_ = 0;
    bool smoothing_;
};

}  // namespace display
