/*
 * Double-precision points, rectangles and affine transforms for the display tree, passed around as
 * plain values. A rectangle stores a corner and a size and derives its edges; a matrix maps
 * points, and rectangles through their corners. Each operation returns a new value, and equality
 * is exact, so results that differ by rounding compare unequal.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace display {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The right and bottom edges are outside: with x 0 and width 10, 0 is in and 10 is not.
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    Point center() const { return {x + width / 2, y + height / 2}; }

    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& o) const {
        // Just a rectangle with both sizes 0 is skipped. A flat one still counts: {0,0,10,0}
        // united with {0,5,10,0} gives {0,0,10,5}.
        if (isEmpty() && width == 0 && height == 0) return o;
        if (o.width == 0 && o.height == 0) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch share no area and give the zero rectangle at the origin.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

// The whole-pixel rectangle around `r` grown by `pad` on every side.
inline Rect outwardToPixels(const Rect& r, double pad) {
    // The size is taken from the floored corner, so the far edges land on whole pixels too: x 1.5,
    // width 2 and pad 1 give left 0 and width 5.
    const double l = std::floor(r.x - pad), t = std::floor(r.y - pad);
    return {l, t, std::ceil(r.right() + pad) - l, std::ceil(r.bottom() + pad) - t};
}

// An affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    Point map(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // Applies this first, then `next`.
    Matrix then(const Matrix& n) const {
        // Order matters: scaling by 2 and then moving by 5 takes x = 1 to 7, the reverse to 12.
        return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
                c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
    }

    Matrix inverted() const {
        double det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the zero matrix returned instead
        // maps every point to the origin.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    // The bounds of a rectangle after mapping it.
    Rect mapRect(const Rect& r) const {
        // All four corners are needed, since rotation or mirroring can make any of them the
        // extreme one. Scaling x by -1 turns {0,0,10,5} into {-10,0,10,5}.
        Point p[4] = {map({r.x, r.y}), map({r.right(), r.y}), map({r.x, r.bottom()}),
                      map({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    bool operator==(const Matrix&) const = default;
};

}  // namespace display
