#include "display/DirtyRegion.h"

#include <algorithm>
#include <limits>

namespace display {
namespace {

std::int64_t areaOf(const QRect& r) { return r.isEmpty() ? 0 : std::int64_t(r.width()) * r.height(); }

}  // namespace

std::int64_t DirtyRegion::wasteOf(const Part& p) { return areaOf(p.rect) - p.marked; }

DirtyRegion::Part DirtyRegion::merged(const Part& a, const Part& b) {
    // Worked out on the edges here: this runs for every pair a frame's marks meet.
    const int left = std::min(a.rect.left(), b.rect.left()), top = std::min(a.rect.top(), b.rect.top());
    const int right = std::max(a.rect.right(), b.rect.right());
    const int bottom = std::max(a.rect.bottom(), b.rect.bottom());
    const std::int64_t aroundArea = std::int64_t(right - left + 1) * (bottom - top + 1);
    const int overlapWidth =
        std::min(a.rect.right(), b.rect.right()) - std::max(a.rect.left(), b.rect.left()) + 1;
    const int overlapHeight =
        std::min(a.rect.bottom(), b.rect.bottom()) - std::max(a.rect.top(), b.rect.top()) + 1;
    const std::int64_t overlap =
        overlapWidth > 0 && overlapHeight > 0 ? std::int64_t(overlapWidth) * overlapHeight : 0;
    // Where the parts overlap their marks may be counted twice; together never less than either.
    const std::int64_t both = a.marked + b.marked - overlap;
    return {QRect(QPoint(left, top), QPoint(right, bottom)),
            std::min(aroundArea, std::max({a.marked, b.marked, both}))};
}

void DirtyRegion::add(const QRect& rect) {
    if (rect.isEmpty()) return;
    add(Part{rect, areaOf(rect)});
}

void DirtyRegion::add(Part added) {
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parts_.begin(); it != parts_.end(); ++it) {
            if (it->rect.contains(added.rect)) {
                // Pixels marked again add nothing; the part keeps what it had marked.
                it->marked = std::min(areaOf(it->rect), std::max(it->marked, added.marked));
                return;
            }
            const Part both = merged(*it, added);
            // Two rectangles are drawn as one when the one around them is hardly larger than
            // what they marked.
            if (added.rect.contains(it->rect) || wasteOf(both) * 4 <= both.marked) {
                added = both;
                parts_.erase(it);
                grew = true;
                break;
            }
        }
        // With no room left the part joins the one it wastes least with, and the rectangle
        // around both is placed again.
        if (!grew && parts_.size() >= MaxRects) {
            auto cheapest = parts_.begin();
            std::int64_t least = std::numeric_limits<std::int64_t>::max();
            for (auto it = parts_.begin(); it != parts_.end(); ++it) {
                const std::int64_t waste = wasteOf(merged(*it, added));
                if (waste < least) {
                    least = waste;
                    cheapest = it;
                }
            }
            added = merged(*cheapest, added);
            parts_.erase(cheapest);
            grew = true;
        }
    }
    parts_.push_back(added);
}

std::vector<QRect> DirtyRegion::rects() const {
    std::vector<QRect> out;
    out.reserve(parts_.size());
    for (const Part& p : parts_) out.push_back(p.rect);
    return out;
}

void DirtyRegion::clipTo(const QRect& bounds) {
    std::vector<Part> kept;
    for (const Part& p : parts_) {
        const QRect cut = p.rect.intersected(bounds);
        if (!cut.isEmpty()) kept.push_back({cut, std::min(p.marked, areaOf(cut))});
    }
    parts_.swap(kept);
}

std::int64_t DirtyRegion::area() const {
    std::int64_t total = 0;
    for (const Part& p : parts_) total += areaOf(p.rect);
    return total;
}

}  // namespace display
