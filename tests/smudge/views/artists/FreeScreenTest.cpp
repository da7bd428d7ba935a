/*
 * Drives the free painting screen by taps and drags on the stage, then reads the outcome from the
 * drawing layer, the marks on the tools, the toolbar and the store. A test opens the screen, opens
 * a tool's palette, makes a choice there and checks what the choice changed. Stage time stands
 * still unless a helper advances it, so each helper that opens a palette or taps a choice also
 * lets the frames pass that follow it. The last test goes the whole way round, from painting
 * through saving to reopening.
 */
#include "smudge/views/artists/FreeScreen.h"

#include "smudge/canvas/artists/FreeLayer.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/controls/Subset.h"
#include "smudge/views/artists/PainterFixture.h"

namespace smudge::testing {
namespace {

class FreeScreenTest : public PainterFixture {
protected:
    std::shared_ptr<FreeScreen> openFree(std::optional<std::string> id = std::nullopt) {
        // The painter screen needs one beneath it to go home to. A second opening in the same test
        // finds the stack filled and adds no other.
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(1);
        // The registry opens screens by name, so the name has to be registered before the next
        // line asks for it.
        FreeScreen::registerScreen();
        ScreenRegistry::open(ScreenRegistry::FreeScreen, *navigator(), {id});
        auto screen = current<FreeScreen>();
        advance(2);
        return screen;
    }

    static std::shared_ptr<FreeLayer> drawingOf(const FreeScreen& screen) { return find<FreeLayer>(screen); }

    // Opens the palette of `tool` and answers its open subset.
    std::shared_ptr<Subset> openPalette(const FreeScreen& screen, const std::string& tool) {
        tap(*toolOf(screen, tool));
        // 0.6 seconds run as 24 frames of 25 ms, after which the open palette is read.
        advance(0.6);
        return palettesOf(screen)->current();
    }

    void tapChoice(const Subset& subset, const std::string& name) {
        tap(*subset.subset()->getChildByName(name));
        advance(0.6);
    }

    // The colour the tool's mark shows, if it has one.
    static std::optional<std::uint32_t> markOf(const Tool& tool) {
        // The mark is known by its content, a child container holding something named "paint". A
        // tool without one, like the eraser, answers nullopt rather than a colour.
        for (const auto& child : tool.children())
            if (auto mark = std::dynamic_pointer_cast<display::DisplayObjectContainer>(child))
                if (auto paint = mark->getChildByName("paint")) return paint->colorTransform().color();
        return std::nullopt;
    }
};

TEST_F(FreeScreenTest, TheBlankPageDrawsAtOnceWithTheCrayonInHand) {
    auto screen = openFree();
    ASSERT_TRUE(screen);
    std::vector<std::string> ids;
    for (const auto& tool : toolsOf(*screen)) ids.push_back(tool->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"crayon", "pen", "brush", "eraser", "fill", "stamps"}));
    EXPECT_EQ(drawingOf(*screen)->tool(), FreeTool::Crayon);
    EXPECT_GT(toolOf(*screen, "crayon")->x(), toolOf(*screen, "pen")->x()) << "the tool in hand stands out";

    drag({300, 300}, {700, 500});
    EXPECT_GT(paintedPixels(*drawingOf(*screen)->currentDrawingBitmapData()), 100u);
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
    // pixel() masks the alpha away, so opaque white reads as 0xFFFFFF.
    EXPECT_EQ(pixel(canvasOf(*screen)->localToGlobal({2, 2})), 0xFFFFFFu) << "on white paper";
}

TEST_F(FreeScreenTest, APaletteGivesTheToolItsSizeAndEveryPaintingToolTheColour) {
    auto screen = openFree();
    auto colours = openPalette(*screen, "pen");
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->subset()->className(), "SubsetFreeColorPicker");
    EXPECT_EQ(drawingOf(*screen)->tool(), FreeTool::Pen);

    // A size keeps the palette open for the colour; the colour closes it.
    tapChoice(*colours, "size3");
    // The names count from one and the stored sizes from zero: "size3" is 2 here, and "size1" is 0
    // for the eraser below. The crayon's 1 is the size it has without any choice.
    EXPECT_EQ(drawingOf(*screen)->size(FreeTool::Pen), 2);
    EXPECT_EQ(drawingOf(*screen)->size(FreeTool::Crayon), 1) << "each tool keeps its own size";
    ASSERT_EQ(palettesOf(*screen)->current(), colours);
    // The expected colour comes from the swatch itself, so the test holds no copy of the colour
    // table. It is read before the tap, which closes the palette.
    const std::uint32_t picked = colours->subset()->getChildByName("swatch_4")->colorTransform().color();
    tapChoice(*colours, "swatch_4");
    EXPECT_FALSE(palettesOf(*screen)->current());
    for (const char* id : {"crayon", "pen", "brush", "fill"})
        EXPECT_EQ(markOf(*toolOf(*screen, id)), picked) << id;
    EXPECT_FALSE(markOf(*toolOf(*screen, "eraser")));

    // A hue from the rainbow strip paints at once and tints the light-to-dark strip below it.
    auto again = openPalette(*screen, "brush");
    ASSERT_TRUE(again);
    tapChoice(*again, "hue9");
    ASSERT_EQ(palettesOf(*screen)->current(), again);
    EXPECT_EQ(markOf(*toolOf(*screen, "brush")), 0x0000FFu);
    // The fifth-lowest name in the strip carries the hue unshaded, so shade4 has to equal the blue
    // just picked.
    EXPECT_EQ(again->subset()->getChildByName("shade4")->colorTransform().color(), 0x0000FFu);
    const std::uint32_t dark = again->subset()->getChildByName("shade7")->colorTransform().color();
    // The mask keeps the blue channel, the only one the picked hue has: it must have fallen below
    // a quarter of 0xFF.
    EXPECT_LT(dark & 0xFF, 0x40u);
    tapChoice(*again, "shade7");
    EXPECT_EQ(markOf(*toolOf(*screen, "brush")), dark);

    // The eraser has sizes alone: one is all its palette is for.
    auto sizes = openPalette(*screen, "eraser");
    ASSERT_TRUE(sizes);
    tapChoice(*sizes, "size1");
    EXPECT_EQ(drawingOf(*screen)->size(FreeTool::Eraser), 0);
    EXPECT_FALSE(palettesOf(*screen)->current());
}

TEST_F(FreeScreenTest, AStampPickedFromItsPaletteIsPlacedByATap) {
    auto screen = openFree();
    auto stamps = openPalette(*screen, "stamps");
    ASSERT_TRUE(stamps);
    EXPECT_EQ(stamps->toolType(), Subset::TypeDragAndDrop);
    auto part = stamps->subset()->getChildByName("stamp_1");
    // This palette works by drag and drop, so a press on the stamp and a release elsewhere make
    // the choice, where the other palettes take a tap.
    stage->pointerDown(part->getBounds(stage.get()).center());
    stage->pointerUp({1000, 700});
    advance(0.6);
    ASSERT_TRUE(drawingOf(*screen)->stamp());
    // Compared by class name, which holds whether or not the layer keeps the very object shown in
    // the palette.
    EXPECT_EQ(drawingOf(*screen)->stamp()->className(), part->className());

    tap({500, 400});
    EXPECT_GT(paintedPixels(*drawingOf(*screen)->currentDrawingBitmapData()), 1000u);
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
}

TEST_F(FreeScreenTest, ASavedDrawingReopensWithItsPixelsUnderItsOwnScreenAndACleanHistory) {
    auto screen = openFree();
    drag({300, 300}, {700, 500}, 1);
    auto fill = openPalette(*screen, "fill");
    tapChoice(*fill, "swatch_10");
    tap({800, 600});
    // Taken before the save, because saving goes by way of the home button and leaves this screen.
    const auto drawing = drawingOf(*screen)->currentDrawingBitmapData()->getPixels();

    const auto list = saveOnTheWayHome(*screen, "Garabato");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->screen, ScreenRegistry::FreeScreen);
    auto record = store->getObject(list[0]->id).record<DrawingCanvasSnapshot>();
    ASSERT_TRUE(record);
    // A blank page has no print beneath the paint, so the record names a file for the paint alone.
    EXPECT_FALSE(record->backgroundBitmapDataFile);
    EXPECT_TRUE(record->drawingBitmapDataFile);
    EXPECT_EQ(record->screen, std::optional<std::string>(ScreenRegistry::FreeScreen));

    // The screen name and id from the gallery list are all that reopening gets, so a wrong name in
    // the summary would fail here.
    ASSERT_TRUE(ScreenRegistry::open(list[0]->screen, *navigator(), {list[0]->id}));
    auto reopened = current<FreeScreen>();
    ASSERT_TRUE(reopened);
    advance(2);
    EXPECT_EQ(drawingOf(*reopened)->currentDrawingBitmapData()->getPixels(), drawing);
    EXPECT_FALSE(hasItem(*reopened, "stepBack"));
    // Loading the pixels must count neither as a step to undo nor as a change to save.
    EXPECT_FALSE(canvasOf(*reopened)->state()->dirty());
}

}  // namespace
}  // namespace smudge::testing
