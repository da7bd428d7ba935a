#include "smudge/utils/ColorEffectUtil.h"

#include "display/BitmapData.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace smudge {
namespace {

using display::BitmapData;

TEST(ColorEffectUtilTest, TurnsEveryPixelIntoTheBrightGreyInPlace) {
    struct Case {
        std::uint32_t argb;
        std::uint8_t grey;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 255},                     // white stays white
        {0xFF000000, 0},                       // black stays black
        {0xFF808080, 203},                     // a mid grey comes out light
        {0xFF00FF00, 150},                     // pure green
        {0xFFFF0000, 128},                     // pure red and blue weigh half
        {0xFF0000FF, 128}, {0xFFFFFF00, 255},  // red and green together pass 255 and stop there
        {0xFF102030, 51},                      // 8 + 18.8 + 24
    };
    auto bitmap = std::make_shared<BitmapData>(int(std::size(cases)), 1, false);
    for (int x = 0; x < bitmap->width(); ++x) bitmap->setPixel32(x, 0, cases[x].argb);

    auto result = ColorEffectUtil::toBlackAndWhite(bitmap);

    EXPECT_EQ(result, bitmap);
    for (int x = 0; x < bitmap->width(); ++x) {
        SCOPED_TRACE(testing::Message() << std::hex << cases[x].argb);
        const std::uint32_t g = cases[x].grey;
        EXPECT_EQ(bitmap->getPixel32(x, 0), 0xFF000000u | g << 16 | g << 8 | g);
    }
}

TEST(ColorEffectUtilTest, LeavesAlphaAsItWas) {
    const std::uint32_t alphas[] = {0x00, 0x40, 0x80, 0xFF};
    auto bitmap = std::make_shared<BitmapData>(int(std::size(alphas)), 1, true, 0);
    for (int x = 0; x < bitmap->width(); ++x) bitmap->setPixel32(x, 0, alphas[x] << 24 | 0xFFFFFF);

    ColorEffectUtil::toBlackAndWhite(bitmap);

    for (int x = 0; x < bitmap->width(); ++x) {
        SCOPED_TRACE(alphas[x]);
        EXPECT_EQ(bitmap->getPixel32(x, 0) >> 24, alphas[x]);
        // A white that can still be seen stays white.
        if (alphas[x] != 0) {
            EXPECT_EQ(bitmap->getPixel(x, 0), 0xFFFFFFu);
        }
    }
}

}  // namespace
}  // namespace smudge
