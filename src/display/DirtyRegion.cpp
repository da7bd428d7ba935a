/*
 * Gathers changed rectangles and keeps the list short by accepting some needlessly drawn pixels.
 * add() drops what is already covered and absorbs rectangles that are cheap to join; when the list
 * grows past its limit, mergeCheapest() joins the pair that wastes least and sends the result back
 * through add(), since it may now cover or meet others.
 */
#include "display/DirtyRegion.h"

#include <limits>

namespace display {
namespace {

std::int64_t areaOf(const QRect& r) { return r.isEmpty() ? 0 : std::int64_t(r.width()) * r.height(); }

// The pixels that merging two rectangles would draw that neither of them holds.
std::int64_t wasteOf(const QRect& a, const QRect& b) {
    return areaOf(a.united(b)) - areaOf(a) - areaOf(b) + areaOf(a.intersected(b));
}

// Two rectangles are drawn as one when the one around them is hardly larger than both together.
bool worthMerging(const QRect& a, const QRect& b) {
    const std::int64_t together = areaOf(a) + areaOf(b) - areaOf(a.intersected(b));
    // Waste may reach a quarter of the pixels covered. Two 10x10 squares with a gap of 5 waste 50
    // against 200 and merge; with a gap of 6 they waste 60 and stay apart.
    return wasteOf(a, b) * 4 <= together;
}

}  // namespace

void DirtyRegion::add(const QRect& rect) {
    if (rect.isEmpty()) return;
    QRect added = rect;
    // The grown rectangle may now suit entries already passed, so the search restarts after each
    // merge. Leaving the inner loop is also required because erase() invalidates the iterator.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (it->contains(added)) return;
            if (added.contains(*it) || worthMerging(*it, added)) {
                added = added.united(*it);
                rects_.erase(it);
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(added);
    while (rects_.size() > MaxRects) mergeCheapest();
}

// Needs at least two rectangles; add() calls it only above MaxRects.
void DirtyRegion::mergeCheapest() {
    std::size_t bestA = 0, bestB = 1;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::size_t a = 0; a < rects_.size(); ++a)
        for (std::size_t b = a + 1; b < rects_.size(); ++b) {
            const std::int64_t waste = wasteOf(rects_[a], rects_[b]);
            if (waste < best) {
                best = waste;
                bestA = a;
                bestB = b;
            }
        }
    const QRect merged = rects_[bestA].united(rects_[bestB]);
    // bestB is the larger index, so erasing it first leaves bestA valid.
    rects_.erase(rects_.begin() + std::ptrdiff_t(bestB));
    rects_.erase(rects_.begin() + std::ptrdiff_t(bestA));
    add(merged);
}

void DirtyRegion::clipTo(const QRect& bounds) {
    std::vector<QRect> kept;
    for (const QRect& r : rects_) {
        const QRect cut = r.intersected(bounds);
        if (!cut.isEmpty()) kept.push_back(cut);
    }
    rects_.swap(kept);
}

std::int64_t DirtyRegion::area() const {
    std::int64_t total = 0;
    for (const QRect& r : rects_) total += areaOf(r);
    return total;
}

}  // namespace display
