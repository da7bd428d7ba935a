/*
 * Fills the area around a tapped pixel in stages that share one mask with a byte of flags per
 * pixel. Pixels that look like the tapped one are marked, then those with no unlike neighbour, and
 * a span fill runs over the marked pixels from the tap. The area then grows back over its own edge
 * and, on paper, beneath the soft edges of nearby lines. Pixels are written only in the last
 * stage, so every earlier test sees the drawing as it was.
 */
#include "smudge/canvas/FloodFill.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace smudge {
namespace {

// A premultiplied pixel as the child sees it over the paper.
std::uint32_t visible(std::uint32_t pixel, std::uint32_t paper) {
    // What the pixel does not cover shows the paper, rounded to nearest by the 127. Half-covering
    // black, 0x80000000, on white leaves 127 parts of 255 and gives 0x7F7F7F.
    const std::uint32_t inverse = 255 - (pixel >> 24);
    auto channel = [&](int shift) {
        return std::min<std::uint32_t>(
            255, ((pixel >> shift) & 0xFF) + (((paper >> shift) & 0xFF) * inverse + 127) / 255);
    };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

// The largest gap of the three channels counts, not their sum: 0xFF0000 and 0xF01040 differ by 15,
// 16 and 64, so the result is 64.
int difference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// `pixel` laid over the opaque colour `fill`, both premultiplied.
std::uint32_t over(std::uint32_t pixel, std::uint32_t fill) {
    const std::uint32_t inverse = 255 - (pixel >> 24);
    // An opaque pixel hides the fill entirely. Any other comes out opaque: 0x80000000 over pure
    // red becomes 0xFF7F0000.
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
    std::uint32_t last = ~seed;
    std::uint8_t lastSimilar = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (pixels[i] != last) {
            last = pixels[i];
            // Compared with the tapped pixel, not with a neighbour, so a slow gradient cannot
            // carry the fill on. For a tap on empty white paper, black at alpha 64 shows as 191
            // and still belongs, while at alpha 65 it shows as 190, a difference of 65, and does
            // not.
            lastSimilar = difference(visible(last, paperRgb), seedColor) <= Tolerance ? 1 : 0;
        }
        mask[i] = lastSimilar;
    }
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* above = row > 0 ? &mask[std::size_t(row - 1) * w] : nullptr;
        const std::uint8_t* below = row + 1 < h ? &mask[std::size_t(row + 1) * w] : nullptr;
        std::uint8_t* line = &mask[std::size_t(row) * w];
        for (int col = 0; col < w; ++col) {
            if (!line[col]) continue;
            // The border of the drawing does not count as an unlike neighbour. In a gap two pixels
            // wide both pixels touch the line and stay unmarked; in one three wide the middle
            // pixel is clear and lets the fill through.
            const bool clear = (col == 0 || line[col - 1]) && (col + 1 == w || line[col + 1]) &&
                               (!above || above[col]) && (!below || below[col]);
            // Adding the flag leaves the byte nonzero, so later tests of this pixel as a neighbour
            // still hold.
            if (clear) line[col] |= 2;
        }
    }
    // A tap in a place narrower than that still fills what it touches.
    const std::uint8_t open = (mask[std::size_t(y) * w + x] & 2) ? 2 : 1;

    // 4: inside the area, found line by line.
    constexpr std::uint8_t Inside = 4;
    int left = x, right = x, top = y, bottom = y;
    // An explicit stack, so a large area cannot exhaust the call stack.
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        auto [px, py] = pending.back();
        pending.pop_back();
        std::uint8_t* line = &mask[std::size_t(py) * w];
        // A run can be queued from several spans, and may have been filled since this entry was
        // pushed.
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
            // Queues one pixel per run, since the whole run is found again when it is popped.
            // Below a span from 2 to 9, open runs at 2 to 4 and 7 to 9 queue only 2 and 7.
            for (int col = start; col <= end; ++col)
                if ((other[col] & open) && !(other[col] & Inside) &&
                    (col == start || !(other[col - 1] & open)))
                    pending.emplace_back(col, next);
        }
    }

    // The area takes back the rim of its own colour that closing the gaps cut off, then the paint
    // reaches beneath the soft rim of the lines around it, ring by ring, out from the area's edge.
    constexpr std::uint8_t Rim = 8;
    // A tapped pixel less than half opaque counts as paper; only then does the paint reach beneath
    // the lines.
    const bool onPaper = (seed >> 24) < 128;
    std::vector<std::size_t> edge;
    for (int row = top; row <= bottom; ++row) {
        const std::uint8_t* line = &mask[std::size_t(row) * w];
        for (int col = left; col <= right; ++col) {
            if (!(line[col] & Inside)) continue;
            const bool inner = col > 0 && (line[col - 1] & Inside) && col + 1 < w &&
                               (line[col + 1] & Inside) && row > 0 &&
                               (mask[std::size_t(row - 1) * w + col] & Inside) && row + 1 < h &&
                               (mask[std::size_t(row + 1) * w + col] & Inside);
            if (!inner) edge.push_back(std::size_t(row) * w + col);
        }
    }
    std::vector<std::size_t> grown;
    for (int ring = 0; ring <= (onPaper ? RimDepth : 0); ++ring) {
        grown.clear();
        for (const std::size_t i : edge) {
            const int col = int(i % std::size_t(w)), row = int(i / std::size_t(w));
            // At the border a missing neighbour is replaced by the pixel itself, which is already
            // marked and so is skipped.
            const std::size_t beside[4] = {col > 0 ? i - 1 : i, col + 1 < w ? i + 1 : i,
                                           row > 0 ? i - std::size_t(w) : i,
                                           row + 1 < h ? i + std::size_t(w) : i};
            for (const std::size_t j : beside) {
                if (mask[j] & (Inside | Rim)) continue;
                // Ring 0 takes pixels of the tapped colour into the area; the later rings take
                // whatever is not fully opaque, so the solid core of a line stops them.
                if (ring == 0 ? (mask[j] & 1) != 0 : (pixels[j] >> 24) < 255) {
                    // Marked as soon as it is found, so a pixel reached from two sides is listed
                    // once.
                    mask[j] |= ring == 0 ? Inside : Rim;
                    grown.push_back(j);
                }
            }
        }
        if (ring == 0) {
            // The old edge is kept beside the new one: in a fill of a narrow place ring 0 finds
            // nothing, and the next rings would have nowhere to start.
            edge.insert(edge.end(), grown.begin(), grown.end());
        } else {
            edge.swap(grown);
        }
    }
    // The bounds date from the span fill, and ring 0 can add one pixel and the rim three more. An
    // area from 10 to 20 is therefore scanned from 6 to 24, cut to the drawing.
    const int x0 = std::max(0, left - RimDepth - 1), x1 = std::min(w - 1, right + RimDepth + 1);
    const int y0 = std::max(0, top - RimDepth - 1), y1 = std::min(h - 1, bottom + RimDepth + 1);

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
    // The pixels were written directly through the pointer, so the bitmap has to be told which
    // part changed.
    drawing.markChanged(changed);
    return changed;
}

}  // namespace smudge
