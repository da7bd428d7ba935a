#include "smudge/controls/Tool.h"

#include "smudge/canvas/CanvasFixture.h"
#include "smudge/utils/ShapeUtil.h"

namespace smudge::testing {
namespace {

class ToolTest : public CanvasFixture {
public:
    void SetUp() override {
        CanvasFixture::SetUp();
        // A 40 x 40 picture centred on its origin, grown to 80 wide at (100, 100).
        tool = std::make_shared<Tool>(ShapeUtil::GetRectangleSprite(40, 40, 0xFFFFFF, -20, -20), "faces");
        tool->soundName = "tool1";
        tool->Create(80);
        tool->setPosition(100, 100);
        root->addChild(tool);
        tool->Clicked().subscribe([this](const std::shared_ptr<Tool>& t) {
            clicked.push_back(t);
            playsAtClick.push_back(plays());
        });
    }

    void tapTool() { tap({100, 100}); }

    std::shared_ptr<Tool> tool;
    std::vector<std::shared_ptr<Tool>> clicked;
    std::vector<std::size_t> playsAtClick;
};

TEST_F(ToolTest, CreateSizesThePictureInProportion) {
    EXPECT_EQ(tool->asset()->width(), 80);
    EXPECT_EQ(tool->asset()->scaleY(), 2);
    EXPECT_EQ(tool->asset()->parent(), tool.get());
    EXPECT_EQ(tool->id(), "faces");
}

TEST_F(ToolTest, ATapPlaysItsSoundAndThenDeliversTheTool) {
    const auto before = plays();
    tapTool();
    EXPECT_EQ(clicked, std::vector<std::shared_ptr<Tool>>{tool});
    EXPECT_EQ(playsAtClick, std::vector<std::size_t>{before + 1});

    // The info button has no sound.
    tool->soundName.clear();
    tapTool();
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_EQ(plays(), before + 1);
}

TEST_F(ToolTest, ADisabledToolIgnoresTapsAndPlaysNothing) {
    struct Case {
        bool dim;
        double alpha;
    };
    for (const auto& c : {Case{true, 0.5}, Case{false, 1}}) {
        SCOPED_TRACE(c.dim);
        const auto before = plays();
        tool->toggleEnabled(false, c.dim);
        EXPECT_EQ(tool->alpha(), c.alpha);
        tapTool();
        EXPECT_TRUE(clicked.empty());
        EXPECT_EQ(plays(), before);
        // The tap went to whatever lies beneath.
        EXPECT_NE(stage->objectUnderPoint({100, 100}), tool.get());

        tool->toggleEnabled(true);
        EXPECT_EQ(tool->alpha(), 1);
        tapTool();
        EXPECT_EQ(clicked.size(), 1u);
        EXPECT_EQ(plays(), before + 1);
        clicked.clear();
    }
}

TEST_F(ToolTest, SelectionTintsThePicture) {
    const auto& asset = tool->asset();
    tool->setSelected(true);
    advance(100);
    EXPECT_NE(asset->colorTransform(), display::ColorTransform::tint(0xDBD3C3));
    advance(150);
    EXPECT_EQ(asset->colorTransform(), display::ColorTransform::tint(0xDBD3C3));
    EXPECT_TRUE(tool->selected());

    // The same value again starts nothing.
    tool->setSelected(true);
    EXPECT_FALSE(juggler().isTweening(asset.get()));

    // Quick changes leave only the last tint running.
    tool->setSelected(false);
    advance(100);
    tool->setSelected(true);
    tool->setSelected(false);
    advance(250);
    EXPECT_EQ(asset->colorTransform(), display::ColorTransform::tint(0xFFFFFF));
    EXPECT_FALSE(juggler().isTweening(asset.get()));
    EXPECT_FALSE(tool->selected());
}

TEST_F(ToolTest, DisposeReleasesThePictureAndTheSubscribers) {
    auto asset = tool->asset();
    tool->setSelected(true);
    tool->dispose();
    EXPECT_EQ(asset->parent(), nullptr);
    EXPECT_FALSE(juggler().isTweening(asset.get()));
    EXPECT_EQ(tool->asset(), nullptr);
    EXPECT_EQ(tool->Clicked().subscriberCount(), 0u);
}

}  // namespace
}  // namespace smudge::testing
