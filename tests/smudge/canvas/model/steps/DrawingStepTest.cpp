#include "smudge/canvas/model/steps/DrawingStep.h"

#include "smudge/canvas/DrawingFixture.h"
#include "smudge/utils/BitmapDataUtil.h"

namespace smudge::testing {
namespace {

class PlainDrawingLayer final : public AbstractDrawingLayer {};

class DrawingStepTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        layer = makeDrawingCanvas<PlainDrawingLayer>();
    }

    std::shared_ptr<PlainDrawingLayer> layer;
};

TEST_F(DrawingStepTest, ThePixelsGoToACacheFileAndAreReleasedAtOnce) {
    auto before = filled(8, 4, 0x80FF0000);
    DrawingStep step(layer, before);
    EXPECT_TRUE(before->disposed());
    ASSERT_TRUE(step.fileName());
    EXPECT_EQ(std::filesystem::path(*step.fileName()).extension(), ".ba");
    EXPECT_EQ(step.bitmapRect(), (display::Rect{0, 0, 8, 4}));
    settle();
    EXPECT_EQ(std::filesystem::file_size(storage / "cache" / *step.fileName()), 8u * 4u * 4u);

    step.back();
    const auto& restored = *layer->currentDrawingBitmapData();
    EXPECT_EQ(restored.width(), 8);
    EXPECT_EQ(restored.getPixel32(7, 3), 0x80FF0000);

    step.dispose();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(DrawingStepTest, AFileThatCannotBeReadUndoesNothing) {
    struct Case {
        const char* what;
        std::size_t keptBytes;  // of the written file; npos deletes it
    };
    for (const Case& c : {Case{"missing", std::string::npos}, Case{"short", 10}}) {
        SCOPED_TRACE(c.what);
        DrawingStep step(layer, filled(8, 4, 0xFF00FF00));
        settle();
        const auto file = storage / "cache" / *step.fileName();
        if (c.keptBytes == std::string::npos) {
            std::filesystem::remove(file);
        } else {
            std::filesystem::resize_file(file, c.keptBytes);
        }
        auto drawing = layer->currentDrawingBitmapData();
        step.back().dispose();
        EXPECT_EQ(layer->currentDrawingBitmapData(), drawing);
        EXPECT_FALSE(drawing->disposed());
    }
}

TEST_F(DrawingStepTest, TheBackgroundFormEmptiesTheLayer) {
    layer->setBackgroundBitmapData(filled(800, 600, 0xFF0000FF), false);
    layer->currentDrawingBitmapData()->setPixel32(1, 1, 0xFFFF0000);
    DrawingStep step(layer, nullptr, true);
    EXPECT_FALSE(step.fileName());
    step.back().dispose();
    EXPECT_EQ(layer->backgroundBitmapData(), nullptr);
    EXPECT_EQ(paintedPixels(*layer->currentDrawingBitmapData()), 0u);
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(DrawingStepTest, AStepDisposedBeforeItsWriteLandsDeletesTheFileWhenItDoes) {
    holdWrites();
    DrawingStep step(layer, filled(8, 4, 0xFF00FF00));
    step.dispose();
    settle();
    EXPECT_TRUE(cacheFiles().empty());
}

}  // namespace
}  // namespace smudge::testing
