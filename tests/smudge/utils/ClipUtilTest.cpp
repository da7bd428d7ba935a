/*
 * Checks that duplicating a clip builds a new instance of the same asset and carries over the
 * placement and display settings of the source. Changes made to the source's children stay behind,
 * because the copy's content is built anew.
 */
#include "smudge/utils/ClipUtil.h"

#include "smudge/canvas/CanvasFixture.h"

namespace smudge::testing {
namespace {

using ClipUtilTest = CanvasFixture;

TEST_F(ClipUtilTest, DuplicateIsAFreshInstanceStandingAsTheSourceStands) {
    auto source = part("CollageEyes_1");
    // The values are set away from the neutral ones, such as scale 2 instead of 1 and alpha 0.5
    // instead of 1, so a setting that was not copied would show.
    source->setPosition(12, 34);
    source->setScale(2);
    source->setRotation(30);
    source->setAlpha(0.5);
    source->setColorTransform(display::ColorTransform::tint(0x336699));
    source->setFilters({display::BlurFilter{2, 3, 1}});
    source->setCacheAsBitmap(true);
    source->setOpaqueBackground(0x123456);
    // Something done to the source's content is not copied: the content is fresh from the asset.
    source->getChildAt(0)->setVisible(false);

    auto copy = ClipUtil::duplicate(*source);
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->assetClass(), "CollageEyes_1");
    EXPECT_EQ(copy->x(), 12);
    EXPECT_EQ(copy->y(), 34);
    EXPECT_EQ(copy->scaleX(), 2);
    EXPECT_EQ(copy->scaleY(), 2);
    // Compared with a small tolerance, unlike the exact checks around it.
    EXPECT_DOUBLE_EQ(copy->rotation(), 30);
    EXPECT_EQ(copy->alpha(), 0.5);
    EXPECT_EQ(copy->colorTransform(), display::ColorTransform::tint(0x336699));
    EXPECT_EQ(copy->filters(), source->filters());
    EXPECT_TRUE(copy->cacheAsBitmap());
    EXPECT_EQ(copy->opaqueBackground(), std::optional<std::uint32_t>(0x123456));
    ASSERT_EQ(copy->numChildren(), 1);
    EXPECT_TRUE(copy->getChildAt(0)->visible());
}

}  // namespace
}  // namespace smudge::testing
