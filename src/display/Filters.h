#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

namespace display {

// A box blur applied `quality` times (three passes look Gaussian).
struct BlurFilter {
    // The width in pixels of the box a blur of this strength uses: 1 leaves the picture as it is.
    static int boxWidth(double blur) { return std::max(1, int(std::lround(blur))); }

    double blurX = 4;
    double blurY = 4;
    int quality = 1;
    bool operator==(const BlurFilter&) const = default;
};

struct DropShadowFilter {
    double distance = 4;
    double angle = 45;  // degrees, 90 is straight down
    std::uint32_t color = 0x000000;
    double alpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool operator==(const DropShadowFilter&) const = default;
};

// A 4 x 5 matrix over unpremultiplied RGBA; offsets (the fifth column) are in 0..255.
struct ColorMatrixFilter {
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    bool operator==(const ColorMatrixFilter&) const = default;
};

using Filter = std::variant<BlurFilter, DropShadowFilter, ColorMatrixFilter>;
using FilterList = std::vector<Filter>;

enum class BlendMode { Normal, Layer, Multiply };

// How far a filter spreads pixels beyond the object's bounds, in device pixels (whole pixels,
// rounded up, so that a redraw of part of the picture reaches everything that spreads into it).
double filterMargin(const Filter& filter);

}  // namespace display
