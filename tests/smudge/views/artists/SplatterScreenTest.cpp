#include "smudge/views/artists/SplatterScreen.h"

#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/controls/Subset.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/artists/PainterFixture.h"

namespace smudge::testing {
namespace {

class SplatterScreenTest : public PainterFixture {
protected:
    std::shared_ptr<SplatterScreen> openSplatter(std::optional<std::string> id = std::nullopt) {
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(1);
        SplatterScreen::registerScreen();
        ScreenRegistry::open(ScreenRegistry::SplatterScreen, *navigator(), id);
        auto screen = current<SplatterScreen>();
        advance(2);
        return screen;
    }

    static std::shared_ptr<SplatterLayer> drawingOf(const SplatterScreen& screen) {
        return find<SplatterLayer>(screen);
    }

    // Picks a colour of the brush's palette.
    void pickColour(const SplatterScreen& screen, const std::string& swatch = "swatch_1") {
        tap(*toolOf(screen, "brush"));
        advance(0.6);
        auto open = palettesOf(screen)->current();
        ASSERT_TRUE(open);
        EXPECT_EQ(open->subset()->className(), "SubsetSplatterColorPicker");
        tap(*open->subset()->getChildByName(swatch));
        advance(0.6);
    }

    std::size_t painted(const SplatterScreen& screen) {
        return paintedPixels(*drawingOf(screen)->currentDrawingBitmapData());
    }
};

TEST_F(SplatterScreenTest, NothingPaintsUntilAColourIsPicked) {
    auto screen = openSplatter();
    ASSERT_TRUE(screen);
    EXPECT_EQ(toolsOf(*screen).size(), 1u);
    drag({300, 300}, {700, 500});
    EXPECT_EQ(painted(*screen), 0u);
    EXPECT_FALSE(hasItem(*screen, "stepBack"));

    pickColour(*screen);
    drag({300, 300}, {700, 500});
    EXPECT_GT(painted(*screen), 100u);
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Draw");
}

TEST_F(SplatterScreenTest, OnABigScreenTheDrawingKeepsTheDesignSizeAndIsShownMagnified) {
    struct Case {
        int width, height;
        double magnified;
    };
    for (const Case& c : {Case{2048, 1536, 2}, Case{1024, 768, 1}, Case{800, 480, 1}}) {
        SCOPED_TRACE(c.width);
        start({c.width, c.height});
        auto screen = openSplatter();
        auto canvas = canvasOf(*screen);
        const auto& drawing = *drawingOf(*screen)->currentDrawingBitmapData();
        EXPECT_EQ(drawing.width(), int(ArtistScreen::canvasWidth() / c.magnified));
        EXPECT_EQ(drawing.height(), int(ArtistScreen::canvasHeight() / c.magnified));
        EXPECT_DOUBLE_EQ(canvas->scaleX(), c.magnified);
        EXPECT_NEAR(canvas->getBounds(stage.get()).width, ArtistScreen::canvasWidth(), 2);
        navigator()->popToRoot();
        advance(1);
    }
}

TEST_F(SplatterScreenTest, ASavedPictureKeepsItsStrokesAndReopensClean) {
    auto screen = openSplatter();
    pickColour(*screen, "swatch_8");
    drag({300, 300}, {700, 500}, 1);
    hold({500, 300}, 1);
    const auto strokes = drawingOf(*screen)->currentDrawingBitmapData()->getPixels();
    const display::Rect bounds = canvasOf(*screen)->defaultBounds();

    tapItem(*screen, "home");
    answer(true, "Salpicón");
    answer(true);
    advance(1.5);
    settle();
    const auto list = gallery();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->screen, "SplatterScreen");
    auto record = store->getObject(list[0]->id).record<DrawingCanvasSnapshot>();
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->backgroundBitmapDataFile);
    ASSERT_TRUE(record->drawingBitmapDataFile);
    EXPECT_EQ(std::filesystem::file_size(storage / "contents" / *record->drawingBitmapDataFile),
              BitmapDataUtil::RawHeaderBytes + std::uintmax_t(bounds.width) * std::uintmax_t(bounds.height) * 4);

    ASSERT_TRUE(ScreenRegistry::open(ScreenRegistry::SplatterScreen, *navigator(), list[0]->id));
    auto reopened = current<SplatterScreen>();
    advance(2);
    EXPECT_EQ(drawingOf(*reopened)->currentDrawingBitmapData()->getPixels(), strokes);
    EXPECT_FALSE(hasItem(*reopened, "stepBack"));
    EXPECT_FALSE(canvasOf(*reopened)->state()->dirty());
    const display::Point corner = canvasOf(*reopened)->localToGlobal({2, 2});
    EXPECT_EQ(pixel(corner), Beige);
    // A reopened picture also waits for a colour.
    EXPECT_FALSE(drawingOf(*reopened)->brushActivated());
}

TEST_F(SplatterScreenTest, TheCacheFilesGoWithANewPictureAndWithTheScreen) {
    auto screen = openSplatter();
    pickColour(*screen);
    for (int i = 0; i < 3; ++i) hold({300.0 + 100 * i, 300}, 0.1);
    settle();
    auto cacheFiles = [this] { return filesIn(storage / "cache").size(); };
    EXPECT_EQ(cacheFiles(), 3u);
    canvasOf(*screen)->reset();
    settle();
    EXPECT_EQ(cacheFiles(), 0u);

    hold({300, 300}, 0.1);
    navigator()->popToRoot();
    advance(1);
    settle();
    EXPECT_EQ(cacheFiles(), 0u);
}

}  // namespace
}  // namespace smudge::testing
