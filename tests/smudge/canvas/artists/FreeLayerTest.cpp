/*
 * Draws on a FreeLayer with simulated pointer input and reads the resulting pixels back from its
 * drawing bitmap. Line tools are judged by rows covered, by alpha along a line and by the
 * rectangles reported as changed; fills and stamps by single pixels, the painted box and the undo
 * history. Fill tests paint their outlines straight into the bitmap, so that the history holds
 * just the fill. Tests with several cases reset the canvas before each one.
 */
#include "smudge/canvas/artists/FreeLayer.h"

#include "display/Shape.h"
#include "motion/Random.h"
#include "smudge/canvas/DrawingFixture.h"

#include <algorithm>
#include <cmath>

namespace smudge::testing {
namespace {

// Colours carry no alpha; where a full pixel is compared, 0xFF000000 is added to make it opaque.
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Blue = 0x2050E0;

class FreeLayerTest : public DrawingFixture {
protected:
    // The generator is seeded before the layer is made, so random numbers the layer draws come out
    // the same in every run.
    void SetUp() override {
        DrawingFixture::SetUp();
        motion::Random::seed(7);
        layer = makeDrawingCanvas<FreeLayer>();
    }

    display::BitmapData& drawing() const { return *layer->currentDrawingBitmapData(); }
    std::uint32_t alphaAt(int x, int y) const { return drawing().getPixel32(x, y) >> 24; }

    // The first point is sent twice, as the press and as a first move of no length, so n points
    // make n moves. The list must not be empty.
    void stroke(std::vector<display::Point> points) {
        stage->pointerDown(onCanvas(points.front().x, points.front().y));
        for (const auto& p : points) stage->pointerMove(onCanvas(p.x, p.y));
        stage->pointerUp(onCanvas(points.back().x, points.back().y));
    }

    // Rows of column band [x - 5, x + 5] where `covered` holds for some pixel.
    template <typename Covered>
    int coveredRows(int x, Covered covered) const {
        // Eleven columns are searched for each row, so a row is not lost because a speckle of bare
        // paper falls on column x itself. There is no bounds check: x must stay at least 5 from
        // the sides.
        int rows = 0;
        for (int y = 0; y < drawing().height(); ++y) {
            bool any = false;
            for (int dx = -5; dx <= 5 && !any; ++dx) any = covered(x + dx, y);
            rows += any;
        }
        return rows;
    }

    // The whole-pixel box of every pixel the drawing covers.
    display::Rect paintedBox() const {
        // The edges start inside out, so the first painted pixel sets all four, and right is still
        // -1 if there was none.
        int left = drawing().width(), right = -1, top = drawing().height(), bottom = -1;
        for (int y = 0; y < drawing().height(); ++y)
            for (int x = 0; x < drawing().width(); ++x)
                if (alphaAt(x, y) > 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < 0) return {};
        // Both ends are painted pixels, hence the + 1: columns 370 to 429 are 60 wide.
        return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
    }

    std::shared_ptr<FreeLayer> layer;
};

// The line is measured at x = 300, 200 units from either end, where its caps have no influence. A
// drawn line is counted by the rows that gained alpha, an erased one by the rows that lost some.
TEST_F(FreeLayerTest, EveryLineToolDrawsItsThreeWidthsInCanvasUnits) {
    struct Case {
        FreeTool tool;
        double widths[3];
    };
    const Case cases[] = {
        {FreeTool::Crayon, {8, 18, 32}},
        {FreeTool::Pen, {6, 14, 28}},
        {FreeTool::Brush, {16, 32, 56}},
        {FreeTool::Eraser, {16, 36, 64}},
    };
    for (const auto& c : cases) {
        for (int size = 0; size < FreeLayer::SizeCount; ++size) {
            canvas->reset();
            const bool erasing = c.tool == FreeTool::Eraser;
            // The eraser shows the paper again through a drawing that covers it all.
            if (erasing) layer->resetDrawingBitmap(filled(800, 600, 0xFF000000 | Red));
            layer->setBrushColor(Blue);
            layer->setTool(c.tool);
            layer->setSize(c.tool, size);
            stroke({{100, 300}, {300, 300}, {500, 300}});
            const int rows = coveredRows(
                300, [&](int x, int y) { return erasing ? alphaAt(x, y) < 255 : alphaAt(x, y) > 0; });
            // The crayon's width wanders a little along its line, by a tenth or so either way.
            const double slack = c.tool == FreeTool::Crayon ? 2 + 0.12 * c.widths[size] : 2;
            // Two rows allow for soft rims that touch a further pixel. The widest crayon gets 2 +
            // 0.12 x 32 = 5.84.
            EXPECT_NEAR(rows, c.widths[size], slack) << int(c.tool) << " size " << size;
            EXPECT_DOUBLE_EQ(FreeLayer::lineWidth(c.tool, size), c.widths[size]);
            if (erasing) {
                EXPECT_EQ(alphaAt(300, 300), 0u) << "the middle of the line is bare paper";
            }
        }
    }
}

TEST_F(FreeLayerTest, ThePenIsFlatTheCrayonGrainyAndTheBrushSoftBuildingUpOverItself) {
    layer->setBrushColor(Blue);
    struct Look {
        int full = 0, partial = 0, bare = 0;
    };
    // Sorts the 300 pixels from x = 150 to 449 by alpha; the strokes run from 100 to 500, so their
    // ends stay out of the count.
    auto lookAlong = [&](int y) {
        Look look;
        for (int x = 150; x < 450; ++x) {
            const auto a = alphaAt(x, y);
            (a == 255 ? look.full : a == 0 ? look.bare : look.partial)++;
        }
        return look;
    };

    layer->setTool(FreeTool::Pen);
    layer->setSize(FreeTool::Pen, 2);
    stroke({{100, 100}, {500, 100}});
    const Look pen = lookAlong(100);
    // A pen line has no grain: the 300 pixels are opaque without exception.
    EXPECT_EQ(pen.full, 300);
    EXPECT_EQ(drawing().getPixel32(300, 100), 0xFF000000 | Blue);

    layer->setTool(FreeTool::Crayon);
    layer->setSize(FreeTool::Crayon, 2);
    stroke({{100, 250}, {300, 250}, {500, 250}});
    const Look crayon = lookAlong(250);
    // Speckles of paper and lighter grain along the middle of the line, most of it covered.
    EXPECT_GT(crayon.bare, 15);
    EXPECT_GT(crayon.partial + crayon.full, 150);
    // Going over it again leaves the paper's grain bare.
    stroke({{100, 250}, {500, 250}});
    // The count must be exactly the same, which holds only if the grain keeps its place on the
    // paper instead of being drawn afresh for every stroke.
    EXPECT_EQ(lookAlong(250).bare, crayon.bare);

    layer->setTool(FreeTool::Brush);
    layer->setSize(FreeTool::Brush, 2);
    // The joint at 280 lies 20 units from the sampled x = 300, within the tip's radius of 28, so
    // two pieces of the line overlap there. If they added up, alpha would exceed 0.6 x 255 = 153.
    stroke({{100, 450}, {250, 450}, {280, 450}, {500, 450}});
    const auto once = alphaAt(300, 450);
    EXPECT_NEAR(once, 0.6 * 255, 3) << "a line crossing its own joints within a stroke is even";
    // 25 units off the middle is 3 inside the edge of a tip 56 wide.
    EXPECT_LT(alphaAt(300, 450 + 25), once / 2) << "the rim fades out";
    stroke({{100, 450}, {500, 450}});
    // A separate stroke does add up: 0.6 over 0.6 covers 0.84, about 214 of 255, which lies
    // between the two limits.
    EXPECT_GT(alphaAt(300, 450), once + 40u);
    EXPECT_LT(alphaAt(300, 450), 255u);
}

TEST_F(FreeLayerTest, AMoveRepaintsOnlyThePieceOfLineItAdds) {
    layer->setBrushColor(Blue);
    layer->setTool(FreeTool::Brush);
    layer->setSize(FreeTool::Brush, 2);
    std::vector<display::Rect> changed;
    layer->painted.subscribe([&](display::Rect r) { changed.push_back(r); });
    std::vector<display::Point> path;
    // 501 points, each 1.2 further right and at most 2.5 up or down, so a step is 2.8 units at the
    // longest.
    for (int i = 0; i <= 500; ++i) path.push_back({100 + i * 1.2, 300 + 100 * std::sin(i / 40.0)});
    stroke(path);
    // Asserted, because index 500 is read below.
    ASSERT_GT(changed.size(), 500u);
    // A move of about three units with a tip of 56 changes about 60 x 60, at the 10th as at the 500th.
    for (std::size_t i : {10u, 500u}) {
        EXPECT_LE(changed[i].width, 64) << i;
        EXPECT_LE(changed[i].height, 64) << i;
    }
}

TEST_F(FreeLayerTest, AFillFillsAClosedShapeAndNothingOutsideIt) {
    auto& d = drawing();
    // An outline three pixels thick around (200, 150) - (600, 450).
    for (const display::Rect& side : {display::Rect{200, 150, 400, 3}, display::Rect{200, 447, 400, 3},
                                      display::Rect{200, 150, 3, 300}, display::Rect{597, 150, 3, 300}})
        d.fillRect(side, 0xFF000000);
    layer->setBrushColor(Red);
    layer->setTool(FreeTool::Fill);
    tap(onCanvas(400, 300));

    EXPECT_EQ(history.size(), 1u) << "a fill is one step";
    // Close to two opposite inner corners and in the middle: the outline takes columns 200 to 202
    // and 597 to 599, so the fill must reach right up to it.
    for (auto [x, y] : {std::pair{204, 154}, {400, 300}, {595, 445}})
        EXPECT_EQ(d.getPixel32(x, y), 0xFF000000 | Red) << x << "," << y;
    EXPECT_EQ(d.getPixel32(201, 151), 0xFF000000u) << "the outline keeps its colour";
    for (auto [x, y] : {std::pair{199, 300}, {100, 100}, {601, 300}, {400, 451}})
        EXPECT_EQ(d.getPixel32(x, y), 0u) << x << "," << y;

    // A single step back has to remove the whole fill.
    canvas->state()->stepBack();
    EXPECT_EQ(d.getPixel32(400, 300), 0u);
}

TEST_F(FreeLayerTest, AFillDoesNotLeakThroughAOnePixelGapInALine) {
    struct Case {
        std::uint32_t paper;  // what the area holds before the fill
    };
    for (const Case c : {Case{0}, Case{0xFF000000 | Blue}}) {
        canvas->reset();
        // Taken after the reset, so that it refers to the bitmap the layer now draws on.
        auto& fresh = drawing();
        if (c.paper) fresh.fillRect(fresh.rect(), c.paper);
        for (const display::Rect& side : {display::Rect{200, 150, 400, 4}, display::Rect{200, 446, 400, 4},
                                          display::Rect{200, 150, 4, 300}, display::Rect{596, 150, 4, 300}})
            fresh.fillRect(side, 0xFF000000);
        // One column of the top side is left open.
        fresh.fillRect({400, 150, 1, 4}, c.paper);
        layer->setBrushColor(Red);
        layer->setTool(FreeTool::Fill);
        tap(onCanvas(400, 300));
        EXPECT_EQ(fresh.getPixel32(300, 300), 0xFF000000 | Red) << std::hex << c.paper;
        // Straight above the gap, where a leak would come out first; the next point is far off in
        // a corner.
        EXPECT_EQ(fresh.getPixel32(400, 100), c.paper) << std::hex << c.paper;
        EXPECT_EQ(fresh.getPixel32(100, 500), c.paper) << std::hex << c.paper;
    }
}

// The ring's line is 5 thick, so it covers radii from 117.5 to 122.5 with soft rims. A fill that
// stops at the first partly covered pixel would leave pale ones along the inner rim.
TEST_F(FreeLayerTest, AFillOfAnAntiAliasedRingLeavesNoPaleHaloAgainstIt) {
    auto ring = std::make_shared<display::Shape>();
    ring->graphics().lineStyle(5, Black, 1);
    ring->graphics().drawCircle(400, 300, 120);
    drawing().draw(*ring, nullptr, nullptr, display::BlendMode::Normal, nullptr, true);
    layer->setBrushColor(Red);
    layer->setTool(FreeTool::Fill);
    tap(onCanvas(400, 300));

    // Over the white paper the fill and its ring mix only red and black: any green or blue is
    // the paper showing through between them.
    int worst = 0;
    for (int y = 300 - 126; y <= 300 + 126; ++y)
        for (int x = 400 - 126; x <= 400 + 126; ++x) {
            // Past the middle of the line the outer rim mixes with the paper as it should, so
            // those pixels are not judged.
            if (std::hypot(x + 0.5 - 400, y + 0.5 - 300) > 120) continue;
            const std::uint32_t p = drawing().getPixel32(x, y);
            const double a = (p >> 24) / 255.0;
            // Green as seen on white paper: opaque red or black gives 0, while black at alpha 128
            // gives 127.
            const int green = int(std::lround(((p >> 8) & 0xFF) * a + 255 * (1 - a)));
            worst = std::max(worst, green);
        }
    EXPECT_LE(worst, 8);
    EXPECT_EQ(drawing().getPixel32(400, 300), 0xFF000000 | Red);
    EXPECT_EQ(drawing().getPixel32(400, 300 - 130), 0u) << "nothing beyond the ring";
}

TEST_F(FreeLayerTest, AStampGrowsWithHowLongItIsHeldAndGoesIntoThePicture) {
    struct Case {
        double heldMs;
        double size;
    };
    // The sizes follow 60 + 0.16 x milliseconds up to 320, which is reached after 1625 ms: 500 ms
    // gives 60 + 80 = 140.
    const Case cases[] = {{0, 60}, {500, 140}, {1000, 220}, {5000, 320}};
    for (const auto& c : cases) {
        canvas->reset();
        history.clear();
        auto stamp = std::make_shared<display::Shape>();
        stamp->graphics().beginFill(Red, 1);
        // Drawn off its origin, so the stamp comes out centred only if its bounds are taken into
        // account. Its 100 x 40 gives the 0.4 below: a size of 140 is 140 wide and 56 high.
        stamp->graphics().drawRect(-10, 5, 100, 40);
        stamp->graphics().endFill();
        layer->setStamp(stamp);
        layer->setTool(FreeTool::Stamp);
        hold(onCanvas(400, 300), c.heldMs);

        EXPECT_DOUBLE_EQ(FreeLayer::stampSize(c.heldMs), c.size);
        const display::Rect box = paintedBox();
        EXPECT_NEAR(box.width, c.size, 2) << c.heldMs;
        EXPECT_NEAR(box.height, c.size * 0.4, 2) << c.heldMs;
        // Centred on the tap.
        EXPECT_NEAR(box.x + box.width / 2, 400, 1.5) << c.heldMs;
        EXPECT_NEAR(box.y + box.height / 2, 300, 1.5) << c.heldMs;
        EXPECT_EQ(history.size(), 1u);
        EXPECT_EQ(layer->numChildren(), 2) << "the stamp under the finger is gone once placed";
    }
}

// The tool is chosen but no stamp was set, so nothing is placed, and an undo step for it would
// have nothing to take back.
TEST_F(FreeLayerTest, WithoutAStampAPressRecordsNothing) {
    layer->setBrushColor(Red);
    layer->setTool(FreeTool::Stamp);
    tap(onCanvas(400, 300));
    EXPECT_TRUE(history.empty());
}

}  // namespace
}  // namespace smudge::testing
