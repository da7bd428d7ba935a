#pragma once

#include <memory>

namespace display {
class BitmapData;
}

namespace smudge {

// Colour effects applied to whole pictures in place.
class ColorEffectUtil final {
public:
    ColorEffectUtil() = delete;

    // The bright grey print of a photo: red, green and blue all become 0.5 R + G / 1.7 + 0.5 B,
    // limited to 255, so a mid grey comes out light and most bright colours white; alpha stays.
    // Returns the bitmap it was given.
    static std::shared_ptr<display::BitmapData> toBlackAndWhite(
        const std::shared_ptr<display::BitmapData>& bitmap);
};

}  // namespace smudge
