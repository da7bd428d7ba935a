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

}  // namespace
}  // namespace smudge::testing
