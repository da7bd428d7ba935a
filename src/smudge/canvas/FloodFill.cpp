#include "smudge/canvas/FloodFill.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace smudge {
namespace {

// A premultiplied pixel as the child sees it over the paper.
std::uint32_t visible(std::uint32_t pixel, std::uint32_t paper) {
    const std::uint32_t inverse = 255 - (pixel >> 24);
    auto channel = [&](int shift) {
        return std::min<std::uint32_t>(
            255, ((pixel >> shift) & 0xFF) + (((paper >> shift) & 0xFF) * inverse + 127) / 255);
    };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

int difference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// `pixel` laid over the opaque colour `fill`, both premultiplied.
std::uint32_t over(std::uint32_t pixel, std::uint32_t fill) {
    const std::uint32_t inverse = 255 - (pixel >> 24);
    if (inverse == 0) return pixel;
    std::uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0})
        out |= std::min<std::uint32_t>(
                   255, ((pixel >> shift) & 0xFF) + (((fill >> shift) & 0xFF) * inverse + 127) / 255)
               << shift;
    return out;
}

}  // namespace

display::Rect FloodFill::fill(display::BitmapData& drawing, int x, int y, std::uint32_t rgb,
                              std::uint32_t paperRgb) {
    const int w = drawing.width(), h = drawing.height();
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    std::uint32_t* pixels = drawing.premultipliedPixels();
    const std::size_t count = std::size_t(w) * std::size_t(h);
    const std::uint32_t seed = pixels[std::size_t(y) * w + x];
    const std::uint32_t seedColor = visible(seed, paperRgb);

    // 1: the tapped colour; 2: also clear of every pixel that is not, so a narrow gap is closed.
    std::vector<std::uint8_t> mask(count);
    std::uint32_t last = ~seed, lastVisible = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (pixels[i] != last) {
            last = pixels[i];
            lastVisible = visible(last, paperRgb);
        }
        mask[i] = difference(lastVisible, seedColor) <= Tolerance ? 1 : 0;
    }
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* above = row > 0 ? &mask[std::size_t(row - 1) * w] : nullptr;
        const std::uint8_t* below = row + 1 < h ? &mask[std::size_t(row + 1) * w] : nullptr;
        std::uint8_t* line = &mask[std::size_t(row) * w];
        for (int col = 0; col < w; ++col) {
            if (!line[col]) continue;
            const bool clear = (col == 0 || line[col - 1]) && (col + 1 == w || line[col + 1]) &&
                               (!above || above[col]) && (!below || below[col]);
            if (clear) line[col] |= 2;
        }
    }
    // A tap in a place narrower than that still fills what it touches.
    const std::uint8_t open = (mask[std::size_t(y) * w + x] & 2) ? 2 : 1;

    // 4: inside the area, found line by line.
    constexpr std::uint8_t Inside = 4;
    int left = x, right = x, top = y, bottom = y;
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        auto [px, py] = pending.back();
        pending.pop_back();
        std::uint8_t* line = &mask[std::size_t(py) * w];
        if ((line[px] & Inside) || !(line[px] & open)) continue;
        int start = px, end = px;
        while (start > 0 && (line[start - 1] & open) && !(line[start - 1] & Inside)) --start;
        while (end + 1 < w && (line[end + 1] & open) && !(line[end + 1] & Inside)) ++end;
        for (int col = start; col <= end; ++col) line[col] |= Inside;
        left = std::min(left, start);
        right = std::max(right, end);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
        for (int next : {py - 1, py + 1}) {
            if (next < 0 || next >= h) continue;
            const std::uint8_t* other = &mask[std::size_t(next) * w];
            for (int col = start; col <= end; ++col)
                if ((other[col] & open) && !(other[col] & Inside) &&
                    (col == start || !(other[col - 1] & open)))
                    pending.emplace_back(col, next);
        }
    }

    // The area takes back the rim of its own colour that closing the gaps cut off, then the paint
    // reaches beneath the soft rim of the lines around it, ring by ring.
    const int x0 = std::max(0, left - RimDepth - 1), x1 = std::min(w - 1, right + RimDepth + 1);
    const int y0 = std::max(0, top - RimDepth - 1), y1 = std::min(h - 1, bottom + RimDepth + 1);
    constexpr std::uint8_t Rim = 8, Grown = 16;
    const bool onPaper = (seed >> 24) < 128;
    for (int ring = 0; ring <= RimDepth; ++ring) {
        const std::uint8_t reached = ring == 0 ? Inside : std::uint8_t(Inside | Rim);
        for (int row = y0; row <= y1; ++row) {
            std::uint8_t* line = &mask[std::size_t(row) * w];
            for (int col = x0; col <= x1; ++col) {
                if (line[col] & (Inside | Rim)) continue;
                const bool beside = (col > 0 && (line[col - 1] & reached)) ||
                                    (col + 1 < w && (line[col + 1] & reached)) ||
                                    (row > 0 && (mask[std::size_t(row - 1) * w + col] & reached)) ||
                                    (row + 1 < h && (mask[std::size_t(row + 1) * w + col] & reached));
                if (!beside) continue;
                if (ring == 0 && (line[col] & 1)) {
                    line[col] |= Grown;
                } else if (ring > 0 && onPaper && (pixels[std::size_t(row) * w + col] >> 24) < 255) {
                    line[col] |= Grown;
                }
            }
        }
        for (int row = y0; row <= y1; ++row) {
            std::uint8_t* line = &mask[std::size_t(row) * w];
            for (int col = x0; col <= x1; ++col)
                if (line[col] & Grown)
                    line[col] = std::uint8_t((line[col] & ~Grown) | (ring == 0 ? Inside : Rim));
        }
        if (!onPaper) break;
    }

    const std::uint32_t paint = 0xFF000000 | (rgb & 0xFFFFFF);
    for (int row = y0; row <= y1; ++row) {
        const std::uint8_t* line = &mask[std::size_t(row) * w];
        std::uint32_t* out = &pixels[std::size_t(row) * w];
        for (int col = x0; col <= x1; ++col) {
            if (line[col] & Inside) {
                // On paper the faint rim of a line inside stays over the paint; over a colour the
                // paint replaces it.
                out[col] = onPaper ? over(out[col], paint) : paint;
            } else if (line[col] & Rim) {
                out[col] = over(out[col], paint);
            }
        }
    }
    const display::Rect changed{double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
    drawing.markChanged(changed);
    return changed;
}

}  // namespace smudge
