#include "smudge/views/PolicyScreen.h"

#include "display/PageView.h"
#include "smudge/services/WebHost.h"
#include "smudge/views/ViewsFixture.h"

namespace smudge::testing {
namespace {

class PolicyScreenTest : public ViewsFixture {};

// The big tablet shows the terms as the 1024 x 768 one does, twice as large; a phone keeps the
// page's own text size.
TEST_F(PolicyScreenTest, TheTermsTextGrowsWithABigTablet) {
    struct Case {
        DeviceSetup device;
        double textSize;
    };
    const Case cases[] = {
        {{1024, 768, 132}, 20},
        {{2048, 1536, 264}, 40},
        {{960, 640, 326}, 20},
    };
    for (const auto& c : cases) {
        start(c.device);
        // Nothing answers there: the page stays empty, which is all this needs.
        kestrel::Kestrel::locator()->RegisterConstant<WebHost>(
            std::make_shared<WebHost>("http://127.0.0.1:9"));
        navigator()->push<ProbeScreen>();
        advance(1);
        navigator()->pushModal<PolicyScreen>();
        advance(1);
        auto page = current<PolicyScreen>()->pageView();
        ASSERT_TRUE(page) << c.device.width;
        EXPECT_DOUBLE_EQ(page->textPixelSize(), c.textSize) << c.device.width;
        // Below the toolbar, the whole content area.
        const display::Rect& content = kestrel::Device::contentSize();
        EXPECT_EQ(page->getBounds(stage.get()), content) << c.device.width;
    }
}

}  // namespace
}  // namespace smudge::testing
