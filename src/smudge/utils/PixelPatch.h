#pragma once

#include "display/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace display {
class BitmapData;
}

namespace smudge {

// A rectangle of a bitmap's pixels, compressed with zlib: what an undo step keeps of a drawing as
// it was before a stroke. Its bytes are both its form in memory and its file in the cache folder:
// a signature, the rectangle (four big-endian 32-bit numbers) and the zlib stream of the pixels in
// the bitmap's own form. Only a bitmap of the same kind on the same machine takes them back.
class PixelPatch final {
public:
    // The pixels of `rect`, whole pixels inside `bitmap`.
    static PixelPatch take(const display::BitmapData& bitmap, const display::Rect& rect);
    // A patch from its bytes; none when they are not one.
    static std::optional<PixelPatch> fromBytes(std::vector<std::uint8_t> bytes);

    const display::Rect& rect() const { return rect_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Puts the pixels back where they were taken from; false, changing nothing, when they do
    // not fit `bitmap` or the stream is damaged.
    bool applyTo(display::BitmapData& bitmap) const;

private:
    PixelPatch(display::Rect rect, std::vector<std::uint8_t> bytes) : rect_(rect), bytes_(std::move(bytes)) {}

    display::Rect rect_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace smudge
