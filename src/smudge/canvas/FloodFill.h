#pragma once

#include "display/BitmapData.h"
#include "display/Geometry.h"

#include <cstdint>

namespace smudge {

// Fills the area of a drawing that a tap lands in, as the child sees it over the paper: pixels
// close enough in colour to the tapped one belong to it, so the soft rim of a drawn line is no
// barrier of its own; a gap of one or two pixels in a line is closed, so the paint stays inside;
// and the paint goes beneath the rim of the lines around it, so no pale halo stays between the
// fill and its outline.
class FloodFill final {
public:
    FloodFill() = delete;

    // Largest difference of a colour channel, out of 255, that still counts as the tapped colour.
    static constexpr int Tolerance = 64;
    // How deep beneath the lines around it the paint reaches, in pixels.
    static constexpr int RimDepth = 3;

    // Fills the area under (x, y) of `drawing`, shown over `paperRgb`, with the opaque colour
    // `rgb` (0xRRGGBB). Returns the rectangle changed; empty when (x, y) is outside the drawing.
    static display::Rect fill(display::BitmapData& drawing, int x, int y, std::uint32_t rgb,
                              std::uint32_t paperRgb);
};

}  // namespace smudge
