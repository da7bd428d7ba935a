/*
 * Scales and aligns one content object within a rectangle, over an optional fill. The setters
 * store their values and call fit, which redraws the fill, asks place for scale and position, and
 * applies them to the content. A later change in the content's size takes effect at the next fit.
 */
#include "display/FitArea.h"

#include <algorithm>

namespace display {

FitArea::FitArea(Rect area, ScaleMode mode, HorizontalAlign h, VerticalAlign v)
    : area_(area), mode_(mode), hAlign_(h), vAlign_(v) {}

void FitArea::setContent(std::shared_ptr<DisplayObject> content) {
    // The content may have been moved to another parent meanwhile, and removeChild would throw for
    // it.
    if (content_ && content_->parent() == this) removeChild(*content_);
    content_ = std::move(content);
    if (content_) addChild(content_);
    fit();
}

void FitArea::setFillColor(std::optional<std::uint32_t> rgb, double alpha) {
    fill_ = rgb;
    fillAlpha_ = alpha;
    fit();
}

FitArea::Placement FitArea::place(const Rect& c, const Rect& a, ScaleMode mode, HorizontalAlign h,
                                  VerticalAlign v, std::optional<double> maxHeight) {
    double sx = 1, sy = 1;
    // Empty content keeps scale 1, which avoids dividing by zero.
    if (c.width > 0 && c.height > 0) {
        double fx = a.width / c.width, fy = a.height / c.height;
        switch (mode) {
            case ScaleMode::ProportionalInside:
                // For 200 x 100 in 100 x 100 the factors are 0.5 and 1: inside takes 0.5 and
                // leaves a gap, outside takes 1 and overflows.
                sx = sy = std::min(fx, fy);
                break;
            case ScaleMode::ProportionalOutside:
                sx = sy = std::max(fx, fy);
                break;
            case ScaleMode::Stretch:
                sx = fx;
                sy = fy;
                break;
            case ScaleMode::None:
                break;
        }
    }
    if (maxHeight && c.height * sy > *maxHeight && c.height > 0) {
        // Shrinks both axes alike, so the cap keeps the proportions.
        double k = *maxHeight / (c.height * sy);
        sx *= k;
        sy *= k;
    }
    double w = c.width * sx, hgt = c.height * sy;
    double x = a.x + (h == HorizontalAlign::Left     ? 0
                      : h == HorizontalAlign::Center ? (a.width - w) / 2
                                                     : a.width - w);
    double y = a.y + (v == VerticalAlign::Top      ? 0
                      : v == VerticalAlign::Middle ? (a.height - hgt) / 2
                                                   : a.height - hgt);
    // The bounds may not start at the content's origin: with c.x 10 and scale 2, a left edge at 0
    // needs position -20.
    return {sx, sy, x - c.x * sx, y - c.y * sy};
}

void FitArea::fit() {
    graphics().clear();
    if (fill_) {
        graphics().beginFill(*fill_, fillAlpha_);
        graphics().drawRect(area_.x, area_.y, area_.width, area_.height);
        graphics().endFill();
    }
    if (!content_) return;
    // Local bounds leave out the content's own scale, so repeated fits do not compound.
    Placement p = place(content_->localBounds(), area_, mode_, hAlign_, vAlign_);
    content_->setScaleX(p.scaleX);
    content_->setScaleY(p.scaleY);
    content_->setPosition(p.x, p.y);
}

}  // namespace display
