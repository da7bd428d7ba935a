#include "smudge/utils/ColorEffectUtil.h"

#include "display/BitmapData.h"
#include "display/Filters.h"

namespace smudge {
namespace {

// The weights add up to about 1.59: the print is lighter than a plain grey.
constexpr double RedWeight = 0.5;
constexpr double GreenWeight = 1 / 1.7;
constexpr double BlueWeight = 0.5;

const display::ColorMatrixFilter& printFilter() {
    static const display::ColorMatrixFilter filter{{
        RedWeight, GreenWeight, BlueWeight, 0, 0,  //
        RedWeight, GreenWeight, BlueWeight, 0, 0,  //
        RedWeight, GreenWeight, BlueWeight, 0, 0,  //
        0,         0,           0,          1, 0,
    }};
    return filter;
}

}  // namespace

std::shared_ptr<display::BitmapData> ColorEffectUtil::toBlackAndWhite(
    const std::shared_ptr<display::BitmapData>& bitmap) {
    bitmap->applyFilter(printFilter());
    return bitmap;
}

}  // namespace smudge
