/*
 * Checks a step of the drawing's undo history: what it remembers of a stroke, where it keeps that,
 * and what stepping back and forward restores. The copies are first held in memory and then
 * written to cache files, so most tests call settle() to let pending writes land before they look
 * at held bytes or at the cache folder. Tests that hold the writes back cover the opposite order,
 * where a step is disposed first. After disposal no cache file may remain, whichever came first.
 */
#include "smudge/canvas/model/steps/DrawingStep.h"

#include "smudge/canvas/DrawingFixture.h"

#include <functional>

namespace smudge::testing {
namespace {

class PlainDrawingLayer final : public AbstractDrawingLayer {};

class DrawingStepTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        layer = makeDrawingCanvas<PlainDrawingLayer>();
        // The ground is a translucent blue, not empty, so an undo that merely cleared the
        // rectangle would be noticed.
        drawing().fillRect({0, 0, 800, 600}, 0x400000FF);
    }

    display::BitmapData& drawing() { return *layer->currentDrawingBitmapData(); }

    // A stroke that paints a red rectangle over the drawing, as the layer records one.
    std::shared_ptr<DrawingStep> stroke(const display::Rect& painted) {
        // The clone has to be taken before the painting, since it is the state to go back to.
        // strokeEnded() then receives the painted drawing, and the difference between the two
        // gives the changed rectangle.
        auto step = std::make_shared<DrawingStep>(layer, drawing().clone());
        drawing().fillRect(painted, 0xFFFF0000);
        step->strokeEnded(drawing());
        return step;
    }

    std::shared_ptr<PlainDrawingLayer> layer;
};

TEST_F(DrawingStepTest, KeepsOnlyTheChangedRectangleCompressedUntilItsFileLands) {
    const display::Rect painted{100, 50, 300, 200};
    auto step = stroke(painted);
    EXPECT_EQ(step->bitmapRect(), painted);
    ASSERT_TRUE(step->fileName());
    EXPECT_EQ(std::filesystem::path(*step->fileName()).extension(), ".patch");
    EXPECT_GT(step->heldBytes(), 0u);
    // Uncompressed, the rectangle takes 300 * 200 * 4 = 240000 bytes; the step must hold less than
    // a fiftieth of that, 4800.
    EXPECT_LT(step->heldBytes(), 300u * 200u * 4u / 50u);

    settle();
    EXPECT_EQ(step->heldBytes(), 0u);
    ASSERT_EQ(cacheFiles().size(), 1u);

    step->back();
    // Every pixel of the drawing must still be painted, so the patch left no transparent hole.
    EXPECT_EQ(paintedPixels(drawing()), 800u * 600u);
    EXPECT_EQ(drawing().getPixel32(100, 50), 0x400000FFu);
    // The last pixel of the rectangle, at 100 + 300 - 1 and 50 + 200 - 1. Together with the first
    // one it shows that the patch is put back at the right place and size.
    EXPECT_EQ(drawing().getPixel32(399, 249), 0x400000FFu);
    step->dispose();
    // The copy kept for a step forward goes once its write has landed.
    settle();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(DrawingStepTest, AStepBackBeforeTheStrokeEndsBringsBackTheWholeDrawing) {
    auto step = std::make_shared<DrawingStep>(layer, drawing().clone());
    drawing().fillRect({0, 0, 10, 10}, 0xFFFF0000);
    // strokeEnded() was not called, so no changed rectangle is known and the full clone has to be
    // put back.
    step->back();
    EXPECT_EQ(drawing().getPixel32(5, 5), 0x400000FFu);
    step->dispose();
    settle();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(DrawingStepTest, AFileThatCannotBeReadUndoesNothing) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const std::vector<Case> cases{
        {"missing", [](const auto& file) { std::filesystem::remove(file); }},
        {"cut short", [](const auto& file) { std::filesystem::resize_file(file, 40); }},
        {"no copy", [](const auto& file) { std::filesystem::resize_file(file, 10); }},
    };
    // Each stroke is moved 30 pixels on, past the last one's width of 20. The strokes are not
    // undone here, so painting red over the same red would change nothing and leave no file to
    // damage.
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto step = stroke({x, 0, 20, 20});
        // The write must land first: there has to be a file to damage, and the step must no longer
        // hold the copy in memory.
        settle();
        ASSERT_TRUE(step->fileName());
        c.damage(storage / "cache" / *step->fileName());
        step->back().dispose();
        // The stroke stays as painted, since a wrong patch would be worse than none.
        EXPECT_EQ(drawing().getPixel32(int(x) + 5, 5), 0xFFFF0000u);
        x += 30;
    }
}

TEST_F(DrawingStepTest, AStrokeThatChangedNothingKeepsNothing) {
    // An empty rectangle paints no pixel, so the drawing equals its clone.
    auto step = stroke({0, 0, 0, 0});
    EXPECT_FALSE(step->fileName());
    EXPECT_EQ(step->heldBytes(), 0u);
    step->back().dispose();
    settle();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(DrawingStepTest, TheBackgroundFormEmptiesTheLayerAndKeepsThePictureOnDiskForAStepForward) {
    auto picture = filled(800, 600, 0xFF0000FF);
    picture->fillRect({10, 20, 30, 40}, 0xFF00FF00);
    const auto pixels = picture->getPixels();
    layer->setBackgroundBitmapData(picture, false);
    layer->setBrushColor(0xFF0000);
    DrawingStep step(layer, nullptr, true);
    EXPECT_FALSE(step.fileName());
    step.back();
    EXPECT_EQ(layer->backgroundBitmapData(), nullptr);
    EXPECT_EQ(paintedPixels(drawing()), 0u);
    settle();
    EXPECT_EQ(step.heldBytes(), 0u);
    EXPECT_EQ(cacheFiles().size(), 1u);

    // The layer is disabled before the step forward, so that the check below shows forward()
    // enabling it.
    layer->setEnabled(false);
    step.forward();
    ASSERT_TRUE(layer->backgroundBitmapData());
    EXPECT_EQ(layer->backgroundBitmapData()->getPixels(), pixels);
    EXPECT_EQ(paintedPixels(drawing()), 0u);
    // The brush that painted on the picture paints on it again.
    EXPECT_TRUE(layer->enabled());

    // The write has already landed, so the file goes at once and no settle() is needed before the
    // check.
    step.dispose();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(DrawingStepTest, AStrokeGoesAndComesBackAsOftenAsItIsSteppedBackAndForward) {
    const auto before = drawing().getPixels();
    auto step = stroke({100, 50, 300, 200});
    const auto after = drawing().getPixels();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        step->back();
        EXPECT_EQ(drawing().getPixels(), before);
        // Read back from the disk the second time round.
        settle();
        EXPECT_EQ(step->heldBytes(), 0u);
        step->forward();
        EXPECT_EQ(drawing().getPixels(), after);
    }
    // One file holds the pixels before the stroke and one those after it. The second round adds no
    // more.
    EXPECT_EQ(cacheFiles().size(), 2u);
    step->dispose();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(DrawingStepTest, AStepDisposedWhileItsCopiesAreStillBeingWrittenDeletesBothWhenTheyLand) {
    // With the writes held, the copy for stepping back and the one for stepping forward are both
    // still pending when the step is disposed.
    holdWrites();
    auto step = stroke({0, 0, 20, 20});
    step->back();
    step->dispose();
    settle();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(DrawingStepTest, AStepDisposedBeforeItsWriteLandsDeletesTheFileWhenItDoes) {
    holdWrites();
    // The test keeps no reference to this step, so deleting the file later must not depend on the
    // caller holding on to it.
    stroke({0, 0, 20, 20})->dispose();
    settle();
    EXPECT_TRUE(cacheFiles().empty());
}

}  // namespace
}  // namespace smudge::testing
