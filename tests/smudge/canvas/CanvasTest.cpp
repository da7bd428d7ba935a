/*
 * Checks how a canvas puts its layers together and takes them apart. Most tests build the
 * fixture's canvas, act on it through the pointer or its layers, then read back children, pixels,
 * history and signals. The scaling test builds its own canvases, because the factor is given
 * before init.
 */
#include "smudge/canvas/Canvas.h"

#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/ICanvasLayer.h"

#include <cmath>
#include <limits>

namespace smudge::testing {
namespace {

using CanvasTest = CanvasFixture;

TEST_F(CanvasTest, ScalingDividesTheDrawingAreaAndMagnifiesAtInit) {
    struct Case {
        double factor;
        double width, height, scale;
    };
    // A factor of 0.5, NaN or 1 leaves the area at 800 x 600. With 2 the area becomes 800 / 2 =
    // 400 by 600 / 2 = 300, and the scale of 2 brings it back to the same size on screen.
    const Case cases[] = {
        {0.5, 800, 600, 1},
        {std::numeric_limits<double>::quiet_NaN(), 800, 600, 1},
        {1, 800, 600, 1},
        {2, 400, 300, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        auto scaled = std::make_shared<Canvas>(800, 600);
        auto layer = std::make_shared<BackgroundLayer>();
        scaled->setScaling(c.factor).addLayer(layer).init();
        EXPECT_EQ(scaled->defaultBounds(), (display::Rect{0, 0, c.width, c.height}));
        EXPECT_EQ(scaled->scaleX(), c.scale);
        EXPECT_EQ(scaled->scaleY(), c.scale);
        // Layers size themselves from the divided area.
        EXPECT_EQ(layer->width(), c.width);
        scaled->dispose();
    }
}

TEST_F(CanvasTest, LayersStackInOrderOfAdditionUnderTheMask) {
    makeCanvas();
    ASSERT_EQ(canvas->numChildren(), 3);
    EXPECT_EQ(canvas->getChildAt(0), background);
    EXPECT_EQ(canvas->getChildAt(1), layer);
    EXPECT_EQ(canvas->mask(), canvas->getChildAt(2));
    EXPECT_EQ(canvas->background(), background);

    // A face dragged half out of the drawing area shows only inside it.
    stage->setColor(0x534741);
    auto face = recovered("CollageFaces_1", 0, 0);
    face->setScale(10);  // 200 x 100
    drag(onCanvas(150, 50), onCanvas(50, 50));
    // The drag moves the face by 50 - 150 = -100, so it spans x from -100 to 100. The point at 50
    // shows it, while the point at -50 is cut off by the mask and shows the stage colour.
    ASSERT_EQ(face->x(), -100);
    EXPECT_EQ(pixel(onCanvas(50, 50)), 0xFF0000u);
    EXPECT_EQ(pixel(onCanvas(-50, 50)), 0x534741u);
}

TEST_F(CanvasTest, BackgroundClickedReportsClicksOnTheBackgroundOnly) {
    auto bare = std::make_shared<Canvas>(800, 600);
    EXPECT_EQ(bare->backgroundClicked(), nullptr);

    makeCanvas();
    int clicks = 0;
    canvas->backgroundClicked()->subscribe([&](display::PointerEvent&) { ++clicks; });
    recovered("CollageEyes_1", 0, 0);
    tap(onCanvas(5, 5));  // on the eye
    EXPECT_EQ(clicks, 0);
    tap(onCanvas(400, 300));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, ResetEmptiesEveryLayerAndTheHistory) {
    makeCanvas();
    std::vector<bool> dirty;
    canvas->state()->changed.subscribe([&](bool d) { dirty.push_back(d); });
    background->setBackgroundColor(0x3366CC);
    recovered("CollageEyes_1", 10, 10);

    canvas->reset();
    // Two notices in all: the colour change makes the state dirty and the reset clears it.
    // Recovering the eye adds none.
    EXPECT_EQ(dirty, (std::vector<bool>{true, false}));
    EXPECT_FALSE(canvas->state()->dirty());
    EXPECT_EQ(background->currentBackgroundColor(), 0xFFFFFF);
    EXPECT_EQ(layer->numChildren(), 0);
    // Nothing is left to step back.
    canvas->state()->stepBack();
    EXPECT_EQ(background->currentBackgroundColor(), 0xFFFFFF);
}

TEST_F(CanvasTest, DisposeReleasesLayersStateSignalAndCacheFolder) {
    makeCanvas();
    std::filesystem::create_directories(storage / "cache");
    std::ofstream(storage / "cache" / "stroke.ba") << "pixels";
    int clicks = 0;
    // Subscribed before dispose, since the signal is null afterwards; the tap at the end shows
    // that this old subscriber is no longer reached.
    canvas->backgroundClicked()->subscribe([&](display::PointerEvent&) { ++clicks; });
    recovered("CollageEyes_1", 10, 10);

    canvas->dispose();
    EXPECT_EQ(canvas->state(), nullptr);
    EXPECT_EQ(canvas->backgroundClicked(), nullptr);
    EXPECT_EQ(canvas->background(), nullptr);
    EXPECT_TRUE(canvas->layers().empty());
    EXPECT_EQ(canvas->numChildren(), 0);
    EXPECT_EQ(canvas->mask(), nullptr);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_FALSE(std::filesystem::exists(storage / "cache"));
    tap(onCanvas(400, 300));
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace smudge::testing
