#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

namespace display {

// The parts of the stage that must be drawn again, as a few whole-pixel rectangles: a rectangle
// that lies inside another adds nothing, and rectangles that overlap much or grow too many are
// merged into the rectangle around them.
class DirtyRegion {
public:
    // At most this many rectangles are kept; more are merged where that wastes the least.
    static constexpr std::size_t MaxRects = 8;

    void add(const QRect& rect);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<QRect>& rects() const { return rects_; }
    // Every rectangle cut to `bounds`; those left empty go.
    void clipTo(const QRect& bounds);
    // The pixels a redraw of the region covers (overlaps counted once per rectangle).
    std::int64_t area() const;

private:
    void mergeCheapest();
    std::vector<QRect> rects_;
};

}  // namespace display
