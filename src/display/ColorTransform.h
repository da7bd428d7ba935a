#pragma once

#include <algorithm>
#include <cstdint>

namespace display {

// Multiplies and offsets each channel: c' = c * multiplier + offset (offsets in 0..255).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Replaces the colour by `rgb` in the given amount (1 is a full tint) and keeps alpha.
    static ColorTransform tint(std::uint32_t rgb, double amount = 1.0) {
        ColorTransform t;
        t.setTint(rgb, amount);
        return t;
    }
    void setTint(std::uint32_t rgb, double amount = 1.0) {
        redMultiplier = greenMultiplier = blueMultiplier = 1 - amount;
        redOffset = ((rgb >> 16) & 0xFF) * amount;
        greenOffset = ((rgb >> 8) & 0xFF) * amount;
        blueOffset = (rgb & 0xFF) * amount;
    }
    // The colour a full tint gives, read back from the offsets.
    std::uint32_t color() const {
        auto ch = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
        return (ch(redOffset) << 16) | (ch(greenOffset) << 8) | ch(blueOffset);
    }
    bool isIdentity() const { return *this == ColorTransform{}; }
    bool onlyAlpha() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }

    // This transform applied after `inner` (a parent's transform concatenated onto a child's).
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = redOffset + redMultiplier * inner.redOffset;
        r.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
        r.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
        r.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
        return r;
    }

    // An unpremultiplied 0xAARRGGBB colour through the transform.
    std::uint32_t apply(std::uint32_t argb) const {
        auto ch = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
        std::uint32_t a = ch(((argb >> 24) & 0xFF) * alphaMultiplier + alphaOffset);
        std::uint32_t r = ch(((argb >> 16) & 0xFF) * redMultiplier + redOffset);
        std::uint32_t g = ch(((argb >> 8) & 0xFF) * greenMultiplier + greenOffset);
        std::uint32_t b = ch((argb & 0xFF) * blueMultiplier + blueOffset);
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace display
