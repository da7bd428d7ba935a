#pragma once

#include "display/BitmapData.h"
#include "display/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace smudge::testing {

// The mean colour difference (0 to 255) of the 8 x 8 blocks at (bx, by) of two pictures.
inline double blockDifference(const display::BitmapData& a, const display::BitmapData& b, int bx, int by) {
    double sum = 0;
    for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x)
            for (int shift : {0, 8, 16})
                sum += std::abs(int((a.getPixel32(x, y) >> shift) & 0xFF) -
                                int((b.getPixel32(x, y) >> shift) & 0xFF));
    return sum / (8 * 8 * 3);
}

// Inside `region`, cut to whole pixels and a pixel in from its edges: the worst of the mean colour
// differences (0 to 255) of the 8 x 8 blocks of the two pictures, leaving out the blocks where
// `unless` and `b` differ by `untouched` or more. A part cut off, or a picture placed wrongly, makes
// some block differ by far more than scaling the same picture again does.
inline double worstBlock(const display::BitmapData& a, const display::BitmapData& b,
                         const display::Rect& region, const display::BitmapData* unless = nullptr,
                         double untouched = 0) {
    const int left = int(std::ceil(region.x)) + 1, top = int(std::ceil(region.y)) + 1;
    const int right = int(region.x + region.width) - 1, bottom = int(region.y + region.height) - 1;
    double worst = 0;
    for (int by = top; by + 8 <= bottom; by += 8)
        for (int bx = left; bx + 8 <= right; bx += 8)
            if (!unless || blockDifference(*unless, b, bx, by) < untouched)
                worst = std::max(worst, blockDifference(a, b, bx, by));
    return worst;
}

// The worst block of two whole pictures of one size.
inline double worstBlock(const display::BitmapData& a, const display::BitmapData& b) {
    return worstBlock(a, b, {-1, -1, double(a.width()) + 2, double(a.height()) + 2});
}

}  // namespace smudge::testing
