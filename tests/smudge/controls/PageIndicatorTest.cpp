/*
 * Checks a row of dots that shows which page is current: opaque for that page, faded for the
 * others. A few pages get a dot each, while a large number shares a fixed row of MaxDots, and
 * setPage() then moves both the highlight and the range of pages that the dots stand for.
 */
#include "smudge/controls/PageIndicator.h"

#include "display/MovieClip.h"
#include "smudge/views/ViewsFixture.h"

namespace smudge::testing {
namespace {

using PageIndicatorTest = ViewsFixture;

TEST_F(PageIndicatorTest, OneDotPerPageWithTheCurrentOneBright) {
    struct Case {
        std::int32_t pages;
        double gap;
        std::int32_t page;
    };
    for (const auto& c : {Case{2, 12, 0}, Case{3, 12, 2}, Case{4, 7.5, 1}}) {
        SCOPED_TRACE(c.pages);
        PageIndicator indicator(c.pages, c.gap);
        EXPECT_EQ(indicator.page(), 0);
        indicator.setPage(c.page);
        ASSERT_EQ(indicator.numChildren(), c.pages);
        EXPECT_EQ(indicator.pageCount(), c.pages);
        EXPECT_EQ(indicator.page(), c.page);
        // The gap lies between dots, with none before the first. With a gap of 7.5 the four dots
        // start at 0, 25.5, 51 and 76.5.
        for (int i = 0; i < c.pages; ++i) {
            auto dot = std::dynamic_pointer_cast<display::MovieClip>(indicator.getChildAt(i));
            ASSERT_TRUE(dot);
            EXPECT_EQ(dot->assetClass(), "PageIndicatorCircle");
            // The dots are 18 wide.
            EXPECT_DOUBLE_EQ(dot->x(), i * (c.gap + 18));
            EXPECT_EQ(dot->alpha(), i == c.page ? 1.0 : 0.4);
        }
    }
}

TEST_F(PageIndicatorTest, HundredsOfPagesShowAWindowOfDotsThatFollowsThePage) {
    PageIndicator indicator(400);
    EXPECT_EQ(indicator.pageCount(), 400);
    ASSERT_EQ(indicator.numChildren(), PageIndicator::MaxDots);
    struct Case {
        std::int32_t page, firstShown;
    };
    // Centred on the page, held at either end.
    for (const auto& c : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{200, 193}, Case{399, 385}}) {
        SCOPED_TRACE(c.page);
        indicator.setPage(c.page);
        // The middle of 15 dots has index 7, so page 8 starts the window at 8 - 7 = 1 and page 200
        // at 193. Page 399 would give 392, but the window stops at 400 - 15 = 385 to stay full.
        EXPECT_EQ(indicator.firstShownPage(), c.firstShown);
        for (int i = 0; i < PageIndicator::MaxDots; ++i)
            EXPECT_EQ(indicator.getChildAt(i)->alpha(), c.firstShown + i == c.page ? 1.0 : 0.4);
    }
    // The row stays as wide as the screen allows: 15 dots of 18 with gaps of 12.
    EXPECT_LT(indicator.width(), 15 * 30.0);
}

}  // namespace
}  // namespace smudge::testing
