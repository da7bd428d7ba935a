#pragma once

#include <memory>

namespace display {
class BitmapData;
}

namespace smudge {

class IStorage;
class SnapshotSummary;

// A saved picture at the size a print or a PNG wants: a picture of parts drawn again from them
// by its painter (PrintRenderers), sharp at that size; any other, or one whose parts cannot be
// drawn, its JPEG scaled up smoothly.
class PrintQualityPicture final {
public:
    // A4 at 300 dpi across its short side: the picture's long side, in pixels.
    static constexpr int LongSide = 2480;

    PrintQualityPicture() = delete;

    // Throws std::runtime_error, saying why, when the picture cannot be read.
    static std::shared_ptr<display::BitmapData> of(IStorage& storage, const SnapshotSummary& summary);
    // `picture` scaled smoothly, in proportion, to `longSide` pixels on its long side.
    static std::shared_ptr<display::BitmapData> scaledUp(const display::BitmapData& picture, int longSide);
};

}  // namespace smudge
