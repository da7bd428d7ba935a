/*
 * Builds small scenes of flat rectangles, renders them and reads single pixels back, so blending,
 * tints, masks, filters and cached rasters are judged by their result. A scene goes from rect to a
 * Stage, then through pixel, which renders at once, to expectColor, which allows for rounding. The
 * tests that draw into or fill a BitmapData need no stage and read its pixels directly. The redraw
 * tests at the end watch counters and flags instead; there the place of each render() call
 * matters, because it decides which later change counts as the first new one.
 */
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

using namespace display;

namespace {

// The offsets go into the drawing itself, so the shape's own position stays 0 and a later setX
// moves the drawing on top of them.
std::shared_ptr<Shape> rect(std::uint32_t rgb, double alpha, double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Renders on each call, so a change made between two calls shows in the second. The mask drops the
// alpha byte, leaving 0xRRGGBB to compare.
std::uint32_t pixel(Stage& stage, int x, int y) { return stage.renderNow().pixel(x, y) & 0xFFFFFF; }

void expectColor(std::uint32_t got, std::uint32_t want, int tolerance = 2) {
    // Channels are compared one by one: a single step of red is 0x010000 in the whole number, far
    // beyond any small tolerance.
    for (int shift : {16, 8, 0}) {
        int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        EXPECT_NEAR(g, w, tolerance) << std::hex << "got 0x" << got << " want 0x" << want;
    }
}

}  // namespace

TEST(Blend, NormalLayerAndMultiplyOnKnownPixels) {
    struct Case {
        const char* what;
        BlendMode mode;
        double alpha;
        // Worked out per channel. Half alpha gives the mean: red (0xFF + 0x80) / 2 is 0xBF.
        // Multiply gives a * b / 255: green 0x80 * 0x80 / 255 is 0x40. Multiply at half alpha is
        // the mean of background and product: green (0x80 + 0x40) / 2 is 0x60.
        std::uint32_t want;
    };
    // A 0x808080 grey square over a 0xFF8040 orange background.
    const Case cases[] = {
        {"normal", BlendMode::Normal, 1, 0x808080},
        {"normal half", BlendMode::Normal, 0.5, 0xBF8060},
        {"layer", BlendMode::Layer, 1, 0x808080},
        {"multiply", BlendMode::Multiply, 1, 0x804020},
        {"multiply half", BlendMode::Multiply, 0.5, 0xBF6030},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(20, 20);
        stage.addChild(rect(0xFF8040, 1, 0, 0, 20, 20));
        auto top = rect(0x808080, 1, 0, 0, 10, 10);
        top->setBlendMode(c.mode);
        top->setAlpha(c.alpha);
        stage.addChild(top);
        expectColor(pixel(stage, 5, 5), c.want);
        // This point is outside the 10 x 10 square, so a blend that touched more than the square's
        // own area would show here.
        expectColor(pixel(stage, 15, 15), 0xFF8040);
    }
}

TEST(Blend, MultiplyWithWhiteLeavesThePictureUnchanged) {
    Stage stage(10, 10);
    stage.addChild(rect(0x3366CC, 1, 0, 0, 10, 10));
    auto white = rect(0xFFFFFF, 1, 0, 0, 10, 10);
    white->setBlendMode(BlendMode::Multiply);
    stage.addChild(white);
    expectColor(pixel(stage, 5, 5), 0x3366CC);
}

TEST(Blend, LayerGroupsTheAlphaOfAContainer) {
    // Two overlapping opaque squares in a half-transparent container: as a layer, the overlap
    // looks like one square; without it, the lower square shows through the upper one.
    for (bool layer : {false, true}) {
        Stage stage(30, 10);
        stage.setColor(0xFFFFFF);
        auto group = std::make_shared<Sprite>();
        group->addChild(rect(0xFF0000, 1, 0, 0, 20, 10));
        group->addChild(rect(0x0000FF, 1, 10, 0, 20, 10));
        group->setAlpha(0.5);
        if (layer) group->setBlendMode(BlendMode::Layer);
        stage.addChild(group);
        // At x 15 both squares overlap. As a layer, opaque blue is mixed once with white:
        // 0x8080FF. Without it, red over white gives 0xFF8080 and blue over that gives about
        // 0x7F3FBF; rounding twice is why the tolerance is 3.
        expectColor(pixel(stage, 15, 5), layer ? 0x8080FF : 0x7F3FBF, 3);
    }
}

TEST(Tint, FullTintReplacesColourAndKeepsAlpha) {
    Stage stage(20, 10);
    stage.setColor(0x000000);
    auto s = rect(0x123456, 1, 0, 0, 10, 10);
    s->setColorTransform(ColorTransform::tint(0xFF8000));
    // The fill's own alpha of 0.5 must survive the tint: half of 0xFF8000 over black is 0x804000.
    auto faint = rect(0x123456, 0.5, 10, 0, 10, 10);
    faint->setColorTransform(ColorTransform::tint(0xFF8000));
    stage.addChild(s);
    stage.addChild(faint);
    expectColor(pixel(stage, 5, 5), 0xFF8000);
    expectColor(pixel(stage, 15, 5), 0x804000);
    EXPECT_EQ(s->colorTransform().color(), 0xFF8000u);

    // A tint on a container reaches its bitmaps too.
    auto data = std::make_shared<BitmapData>(4, 4, false, 0xFF102030);
    // Added last, the 4 x 4 bitmap lies over the corner of the orange square, so green at (1, 1)
    // can only come from the holder's tint.
    auto holder = std::make_shared<Sprite>();
    holder->addChild(std::make_shared<Bitmap>(data));
    holder->setColorTransform(ColorTransform::tint(0x00FF00));
    stage.addChild(holder);
    expectColor(pixel(stage, 1, 1), 0x00FF00);
}

TEST(Draw, IntoABitmapThroughAMatrix) {
    auto shape = rect(0xFF0000, 1, 0, 0, 10, 10);
    shape->setPosition(500, 500);  // the object's own transform is not used by draw
    BitmapData target(40, 40, true, 0x00000000);
    // The scaling comes first: x becomes 2x + 5 and y becomes y + 20, so the square fills x 5 to
    // 25 and y 20 to 30. The other order would double the offset as well and start at x 10.
    Matrix m = Matrix::scaling(2, 1).then(Matrix::translation(5, 20));
    target.draw(*shape, &m);
    struct Case {
        int x, y;
        std::uint32_t want;
    };
    const Case cases[] = {{6, 21, 0xFFFF0000}, {24, 29, 0xFFFF0000}, {26, 25, 0}, {6, 19, 0}, {4, 21, 0}};
    for (const auto& c : cases) EXPECT_EQ(target.getPixel32(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(Draw, OpaqueBitmapAndRawPixels) {
    BitmapData b(2, 1, true, 0x00000000);
    b.setPixel32(0, 0, 0x80FF0000);
    b.setPixel32(1, 0, 0xFF00FF00);
    // Four bytes a pixel in the order alpha, red, green, blue: bytes 0 to 3 are the first pixel, 4
    // to 7 the second. Red stored premultiplied would read about 0x80 at byte 1.
    auto bytes = b.getPixels();
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_NEAR(bytes[1], 0xFF, 1);  // unpremultiplied
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(bytes[6], 0xFF);
    BitmapData copy(2, 1, true, 0);
    ASSERT_TRUE(copy.setPixels(bytes));
    EXPECT_EQ(copy.getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_FALSE(copy.setPixels({1, 2, 3}));

    // Without transparency the alpha given, here 0, is ignored and reads back as 0xFF.
    BitmapData opaque(2, 2, false, 0x00336699);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF336699u);
    opaque.dispose();
    EXPECT_TRUE(opaque.disposed());
}

TEST(Mask, NothingShowsOutsideTheMask) {
    Stage stage(40, 20);
    stage.setColor(0x000000);
    auto content = std::make_shared<Sprite>();
    content->addChild(rect(0xFFFFFF, 1, 0, 0, 40, 20));
    // The mask is black and lies above the white content as its child, so white at (10, 10) also
    // proves that the mask itself is not painted. The width reported is the mask's 20, not the
    // content's 40.
    auto mask = rect(0, 1, 0, 0, 20, 20);
    content->addChild(mask);
    content->setMask(mask);
    stage.addChild(content);
    expectColor(pixel(stage, 10, 10), 0xFFFFFF);
    expectColor(pixel(stage, 30, 10), 0x000000);
    EXPECT_NEAR(content->width(), 20, 1e-9);
}

TEST(Filters, BlurSpreadsAndDropShadowFalls) {
    Stage stage(60, 60);
    stage.setColor(0xFFFFFF);
    auto s = rect(0x000000, 1, 20, 20, 20, 20);
    s->setFilters({BlurFilter{8, 8, 3}});
    stage.addChild(s);
    auto mid = pixel(stage, 30, 30) & 0xFF;
    // x 20 is the square's left edge, where the blur mixes black and white about evenly, hence the
    // wide range around 128. The middle is 10 pixels from the edges and stays dark.
    auto edge = pixel(stage, 20, 30) & 0xFF;
    auto outside = pixel(stage, 17, 30) & 0xFF;
    EXPECT_LT(mid, 40u);
    EXPECT_GT(edge, 80u);
    EXPECT_LT(edge, 180u);
    EXPECT_LT(outside, 250u);

    Stage shadowStage(60, 60);
    shadowStage.setColor(0xFFFFFF);
    auto w = rect(0xFF0000, 1, 10, 10, 20, 20);
    DropShadowFilter shadow;
    shadow.distance = 10;
    // 90 degrees points down: the square at y 10 to 30 throws its shadow on y 20 to 40, so y 35
    // shows shadow alone and y 20 the square above it.
    shadow.angle = 90;
    shadow.blurX = shadow.blurY = 1;
    w->setFilters({shadow});
    shadowStage.addChild(w);
    expectColor(pixel(shadowStage, 20, 35), 0x000000, 10);
    expectColor(pixel(shadowStage, 20, 20), 0xFF0000);
}

TEST(CacheAsBitmap, MovingKeepsTheRasterChangingContentRedraws) {
    Stage stage(50, 20);
    auto holder = std::make_shared<Sprite>();
    auto inner = rect(0xFF0000, 1, 0, 0, 10, 10);
    holder->addChild(inner);
    holder->setCacheAsBitmap(true);
    stage.addChild(holder);
    expectColor(pixel(stage, 5, 5), 0xFF0000);
    holder->setX(20);
    expectColor(pixel(stage, 25, 5), 0xFF0000);
    expectColor(pixel(stage, 5, 5), 0xFFFFFF);
    // The change is made on a child of the cached holder; if it did not reach the holder's raster,
    // the pixel would stay red.
    inner->setColorTransform(ColorTransform::tint(0x0000FF));
    expectColor(pixel(stage, 25, 5), 0x0000FF);
}

// A host lets frames rest while the stage is idle: the stage wakes it for the first change after
// a render, whatever makes it, and tells whether a frame has more to do than drawing.
TEST(Redraw, AnIdleStageWakesItsHostForAChangeOrAPlayingClip) {
    Stage stage(20, 20);
    auto shape = rect(0xFF0000, 1, 0, 0, 10, 10);
    auto data = std::make_shared<BitmapData>(8, 8, true, 0);
    auto bitmap = std::make_shared<Bitmap>(data);
    auto clip = std::make_shared<MovieClip>();
    clip->setFrames({{{}, "", {}}, {{}, "", {}}});
    stage.addChild(shape);
    stage.addChild(bitmap);
    stage.addChild(clip);
    stage.render();
    int woke = 0;
    // Subscribed after a render, so the changes made while building the scene are not counted.
    // Each later render makes the stage ready to wake its host again.
    stage.woke.subscribe([&] { ++woke; });
    EXPECT_FALSE(stage.hasFrameWork());

    shape->setX(3);
    shape->setY(4);
    EXPECT_EQ(woke, 1) << "once for the frame's changes";
    stage.render();
    // Only the shared pixels change here, not the Bitmap on the stage, so the notice has to travel
    // from the data to its stage.
    data->setPixel32(1, 1, 0xFF00FF00);
    EXPECT_EQ(woke, 2) << "a bitmap's pixels";
    stage.render();

    clip->play();
    EXPECT_EQ(woke, 3) << "a clip that starts to play";
    EXPECT_TRUE(stage.hasFrameWork());
    clip->stop();
    EXPECT_FALSE(stage.hasFrameWork());
    // A listener has to be called on each frame, so it counts as frame work even with the clip
    // stopped.
    const auto listener = stage.enterFrame.subscribe([] {});
    EXPECT_TRUE(stage.hasFrameWork());
    stage.enterFrame.unsubscribe(listener);
    EXPECT_FALSE(stage.hasFrameWork());
}

TEST(Redraw, AnIdleStageDrawsNothing) {
    Stage stage(20, 20);
    stage.addChild(rect(0xFF0000, 1, 0, 0, 10, 10));
    stage.render();
    auto drawn = stage.framesDrawn();
    for (int i = 0; i < 40; ++i) {
        stage.advanceFrame();
        if (stage.needsRender()) stage.render();
    }
    EXPECT_EQ(stage.framesDrawn(), drawn);
    // A real change must still raise the flag; otherwise the loop above would also pass with
    // needsRender stuck at false.
    stage.getChildAt(0)->setX(3);
    EXPECT_TRUE(stage.needsRender());
}
