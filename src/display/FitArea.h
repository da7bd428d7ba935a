#pragma once

#include "display/DisplayObject.h"
#include "display/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace display {

enum class ScaleMode { ProportionalInside, ProportionalOutside, Stretch, None };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// Places a child inside a rectangle by scale mode and alignment, optionally over a fill of the
// whole rectangle.
class FitArea : public Sprite {
public:
    FitArea(Rect area, ScaleMode mode = ScaleMode::ProportionalInside,
            HorizontalAlign h = HorizontalAlign::Center, VerticalAlign v = VerticalAlign::Middle);

    void setContent(std::shared_ptr<DisplayObject> content);
    const std::shared_ptr<DisplayObject>& content() const { return content_; }
    Rect area() const { return area_; }
    void setFillColor(std::optional<std::uint32_t> rgb, double alpha = 1.0);
    void fit();

    // Where a child of bounds `content` (in its own space, scale 1) goes: scale and position.
    struct Placement {
        double scaleX, scaleY, x, y;
    };
    static Placement place(const Rect& content, const Rect& area, ScaleMode mode, HorizontalAlign h,
                           VerticalAlign v, std::optional<double> maxHeight = std::nullopt);

private:
    Rect area_;
    ScaleMode mode_;
    HorizontalAlign hAlign_;
    VerticalAlign vAlign_;
    std::optional<std::uint32_t> fill_;
    double fillAlpha_ = 1;
    std::shared_ptr<DisplayObject> content_;
};

}  // namespace display
