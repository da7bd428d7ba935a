#include "smudge/canvas/artists/PosterLayer.h"

#include "smudge/canvas/DrawingFixture.h"

#include <cmath>

namespace smudge::testing {
namespace {

constexpr std::uint32_t Orange = 0xFF9F1C;

class PosterLayerTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        layer = makeDrawingCanvas<PosterLayer>();
    }

    const display::BitmapData& drawing() const { return *layer->currentDrawingBitmapData(); }
    std::uint32_t alphaAt(int x, int y) const { return drawing().getPixel32(x, y) >> 24; }

    // Where the dab through (x, y) is at least half covered, along its row and its column, and
    // how far its soft edge reaches beyond that on the left.
    struct Extent {
        int width;
        int height;
        int softEdge;
    };
    Extent measure(int x, int y) const {
        auto half = [&](int px, int py) { return alphaAt(px, py) >= 128; };
        int left = x, right = x, top = y, bottom = y;
        while (half(left - 1, y)) --left;
        while (half(right + 1, y)) ++right;
        while (half(x, top - 1)) --top;
        while (half(x, bottom + 1)) ++bottom;
        int faint = left;
        while (alphaAt(faint - 1, y) > 0) --faint;
        return {right - left + 1, bottom - top + 1, left - faint};
    }

    std::shared_ptr<PosterLayer> layer;
};

TEST_F(PosterLayerTest, ATapPaintsOneSoftDabCentredOnThePointerAsOneStep) {
    layer->setBrushColor(Orange);
    tap(onCanvas(300, 200));

    EXPECT_EQ(history, (std::vector<std::string>{HistoryEvent::TypeDrawingStep}));
    // Full colour in the middle, fading out at the rim, nothing beyond the blur.
    EXPECT_EQ(drawing().getPixel32(300, 200), 0xFF000000 | Orange);
    const Extent dab = measure(300, 200);
    EXPECT_NEAR(dab.width, 36 * 1.4, 2);
    EXPECT_NEAR(dab.height, 40 * 1.4, 2);
    // Three passes of a box of 7 soften the rim by up to 9 units.
    EXPECT_NEAR(dab.softEdge, 9, 3);
    EXPECT_EQ(alphaAt(300 - 50, 200), 0u);
    EXPECT_EQ(alphaAt(300, 200 + 50), 0u);
    // Pixel 300 + d has its middle as far from the pointer as pixel 299 - d.
    for (int d : {10, 20, 25}) EXPECT_NEAR(alphaAt(299 - d, 200), alphaAt(300 + d, 200), 2) << d;
}

TEST_F(PosterLayerTest, DabsFallOnlyWhereThePointerWasReported) {
    layer->setBrushColor(Orange);
    stage->pointerDown(onCanvas(100, 300));
    stage->pointerMove(onCanvas(300, 300));
    stage->pointerMove(onCanvas(500, 300));
    stage->pointerUp(onCanvas(500, 300));
    stage->pointerMove(onCanvas(700, 300));

    EXPECT_EQ(history.size(), 1u);
    for (int x : {100, 300, 500}) EXPECT_EQ(alphaAt(x, 300), 255u) << x;
    // Nothing between the dabs of a fast stroke, nothing after the release.
    EXPECT_EQ(alphaAt(200, 300), 0u);
    EXPECT_EQ(alphaAt(700, 300), 0u);
}

TEST_F(PosterLayerTest, ThePaintTintsThePrintBeneathIt) {
    // A print white on the left half and black on the right.
    auto print = filled(800, 600, 0xFFFFFFFF);
    print->fillRect({400, 0, 400, 600}, 0xFF000000);
    layer->setBackgroundBitmapData(print, false);
    layer->setBrushColor(Orange);
    tap(onCanvas(200, 300));
    tap(onCanvas(600, 300));

    EXPECT_EQ(pixel(onCanvas(200, 300)), Orange);
    EXPECT_EQ(pixel(onCanvas(600, 300)), 0x000000u);
    // The paint itself is the pure colour; only its showing multiplies.
    EXPECT_EQ(drawing().getPixel32(600, 300), 0xFF000000 | Orange);
}

TEST_F(PosterLayerTest, ANewPrintSwitchesTheBrushOffUntilTheScreenSwitchesItOn) {
    layer->setBrushColor(Orange);
    layer->setBackgroundBitmapData(filled(800, 600, 0xFFCCCCCC));
    history.clear();

    tap(onCanvas(300, 200));
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(paintedPixels(drawing()), 0u);
    // The colour is remembered for when painting is on again.
    EXPECT_TRUE(layer->brushActivated());
    layer->setEnabled(true);
    tap(onCanvas(300, 200));
    EXPECT_EQ(drawing().getPixel32(300, 200), 0xFF000000 | Orange);
}

// The big tablet magnifies the canvas by its scale factor 2: the tip and its blur keep the share of
// the picture that they have on the 1024 x 768 tablet.
TEST_F(PosterLayerTest, TheTipTakesTheSameShareOfTheCanvasOnEveryTablet) {
    struct Case {
        int width, height;
        double magnification;
    };
    for (const Case& c : {Case{1024, 768, 1}, Case{2048, 1536, 2}}) {
        useScreen(c.width, c.height);
        layer = makeDrawingCanvas<PosterLayer>(c.magnification, 800 * c.magnification, 600 * c.magnification);
        ASSERT_EQ(canvas->defaultBounds().width, 800);
        layer->setBrushColor(Orange);
        tap({CanvasLeft + c.magnification * 400, CanvasTop + c.magnification * 300});

        // In the canvas's own units, the same dab on both.
        const Extent dab = measure(400, 300);
        EXPECT_NEAR(dab.width, 36 * 1.4, 2) << c.width;
        EXPECT_NEAR(dab.height, 40 * 1.4, 2) << c.width;
        EXPECT_NEAR(dab.softEdge, 9, 3) << c.width;
    }
}

}  // namespace
}  // namespace smudge::testing
