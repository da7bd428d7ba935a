#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

namespace display {

// The parts of the stage that must be drawn again, as whole-pixel rectangles. Each rectangle
// remembers how many of its pixels were marked: two are drawn as one only while the rectangle
// around them holds little beyond what was marked, so a splash of small marks (the tiles a brush
// changed) stays many small rectangles rather than the box around the splash. Beyond `MaxRects`
// a new rectangle joins the one it wastes least with.
class DirtyRegion {
public:
    // Enough for the tiles a brush changes in a frame; each rectangle costs a walk of the tree.
    static constexpr std::size_t MaxRects = 64;

    void add(const QRect& rect);
    void clear() { parts_.clear(); }
    bool empty() const { return parts_.empty(); }
    std::vector<QRect> rects() const;
    // Every rectangle cut to `bounds`; those left empty go.
    void clipTo(const QRect& bounds);
    // The pixels a redraw of the region covers (overlaps counted once per rectangle).
    std::int64_t area() const;

private:
    struct Part {
        QRect rect;
        std::int64_t marked;  // pixels of it that were marked, at most its area
    };
    // The rectangle around both parts and what they marked together.
    static Part merged(const Part& a, const Part& b);
    // The pixels of a part's rectangle that nothing marked.
    static std::int64_t wasteOf(const Part& p);
    void add(Part part);
    std::vector<Part> parts_;
};

}  // namespace display
