/*
 * Paints on the splatter screen with simulated drags and holds, then checks the drawing's pixels,
 * the saved record and the files on disk. The tests open the screen, pick a swatch, since strokes
 * leave nothing before that, and read the layer's own bitmap. The saved-picture tests build on the
 * same helpers: they paint one fixed picture, save it, reopen it on a screen of another size or
 * with its drawing file damaged, and compare a capture of the canvas with the saved JPEG by mean
 * channel difference.
 */
#include "smudge/views/artists/SplatterScreen.h"

#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/controls/GalleryItem.h"
#include "smudge/controls/Subset.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/artists/PainterFixture.h"

#include <cstdlib>
#include <functional>

namespace smudge::testing {
namespace {

class SplatterScreenTest : public PainterFixture {
protected:
    // An empty stack gets a probe screen first, so that popToRoot() has a root below the splatter
    // screen to return to. With an id the saved picture is opened, without one a new picture.
    std::shared_ptr<SplatterScreen> openSplatter(std::optional<std::string> id = std::nullopt) {
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(1);
        SplatterScreen::registerScreen();
        ScreenRegistry::open(ScreenRegistry::SplatterScreen, *navigator(), {id});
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
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // without a colour.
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
    // The stroke runs 400 across and 200 down, about 447 long, so 100 pixels is a loose floor and
    // not an exact count.
    EXPECT_GT(painted(*screen), 100u);
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Draw");
}

TEST_F(SplatterScreenTest, OnABigScreenTheDrawingKeepsTheDesignSizeAndIsShownMagnified) {
    struct Case {
        int width, height;
        double magnified;
    };
    // If the measured canvas were 2000 wide, the 2048 by 1536 case would expect a bitmap 1000 wide
    // shown at scale 2. At 1 the bitmap has the measured size itself, on the smallest screen too.
    for (const Case& c : {Case{2048, 1536, 2}, Case{1024, 768, 1}, Case{800, 480, 1}}) {
        SCOPED_TRACE(c.width);
        start({c.width, c.height});
        auto screen = openSplatter();
        auto canvas = canvasOf(*screen);
        const auto& drawing = *drawingOf(*screen)->currentDrawingBitmapData();
        EXPECT_EQ(drawing.width(), int(PainterLayout::measure().canvasWidth / c.magnified));
        EXPECT_EQ(drawing.height(), int(PainterLayout::measure().canvasHeight / c.magnified));
        EXPECT_DOUBLE_EQ(canvas->scaleX(), c.magnified);
        // Cutting the bitmap's width to a whole number loses less than one pixel, which at scale 2
        // is less than 2 on the stage.
        EXPECT_NEAR(canvas->getBounds(stage.get()).width, PainterLayout::measure().canvasWidth, 2);
        navigator()->popToRoot();
        advance(1);
    }
}

TEST_F(SplatterScreenTest, ASavedPictureKeepsItsStrokesAndReopensClean) {
    auto screen = openSplatter();
    pickColour(*screen, "swatch_8");
    drag({300, 300}, {700, 500}, 1);
    hold({500, 300}, 1);
    // Pixels and bounds are taken before the save leaves the screen; the bounds are a copy, not a
    // reference into the canvas.
    const auto strokes = drawingOf(*screen)->currentDrawingBitmapData()->getPixels();
    const display::Rect bounds = canvasOf(*screen)->defaultBounds();

    const auto list = saveOnTheWayHome(*screen, "Salpicón");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->screen, "SplatterScreen");
    auto record = store->getObject(list[0]->id).record<DrawingCanvasSnapshot>();
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->backgroundBitmapDataFile);
    ASSERT_TRUE(record->drawingBitmapDataFile);
    // The drawing is stored raw, four bytes a pixel after the header: a 1000 by 600 canvas would
    // take the header plus 2,400,000 bytes.
    EXPECT_EQ(
        std::filesystem::file_size(storage / "contents" / *record->drawingBitmapDataFile),
        BitmapDataUtil::RawHeaderBytes + std::uintmax_t(bounds.width) * std::uintmax_t(bounds.height) * 4);

    ASSERT_TRUE(ScreenRegistry::open(ScreenRegistry::SplatterScreen, *navigator(), {list[0]->id}));
    auto reopened = current<SplatterScreen>();
    advance(2);
    // Exact equality can be asked because the strokes come back from the raw file; the JPEG would
    // bring small differences.
    EXPECT_EQ(drawingOf(*reopened)->currentDrawingBitmapData()->getPixels(), strokes);
    EXPECT_FALSE(hasItem(*reopened, "stepBack"));
    EXPECT_FALSE(canvasOf(*reopened)->state()->dirty());
    // Two units in from the canvas's corner, away from both strokes, so the bare paper must show
    // here.
    const display::Point corner = canvasOf(*reopened)->localToGlobal({2, 2});
    EXPECT_EQ(pixel(corner), Beige);
    // A reopened picture also waits for a colour.
    EXPECT_FALSE(drawingOf(*reopened)->brushActivated());
}

TEST_F(SplatterScreenTest, TheCacheFilesGoWithANewPictureAndWithTheScreen) {
    auto screen = openSplatter();
    pickColour(*screen);
    // Three separate holds, at x 300, 400 and 500, make three changes, and the count below expects
    // one cache file for each.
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

// How far apart two pictures of the same size are: the mean difference of their colour channels,
// 0 to 255. A JPEG of the picture differs by a little; a scrambled picture by a lot.
double meanDifference(const display::BitmapData& a, const display::BitmapData& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    // 255 is the largest mean there can be, so a size mismatch also fails the caller's limit, and
    // the loops never read outside the smaller picture.
    if (a.width() != b.width() || a.height() != b.height()) return 255;
    double sum = 0;
    // The shifts pick the three colour bytes and leave out alpha at 24. Each byte becomes an int
    // before the subtraction, so that the difference can go below zero for abs().
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16})
                sum += std::abs(int((a.getPixel32(x, y) >> shift) & 0xFF) -
                                int((b.getPixel32(x, y) >> shift) & 0xFF));
    // For example, 10 by 10 pictures that differ by 30 in one channel of every pixel sum to 3000,
    // and 3000 / 300 gives 10.
    return sum / (3.0 * a.width() * a.height());
}

class SplatterSavedTest : public SplatterScreenTest {
protected:
    // A picture painted and saved on this screen; its record.
    std::shared_ptr<DrawingCanvasSnapshot> paintAndSave() {
        auto screen = openSplatter();
        pickColour(*screen, "swatch_8");
        drag({150, 200}, {900, 650}, 1);
        hold({500, 300}, 1);
        const auto list = saveOnTheWayHome(*screen, "Salpicón");
        EXPECT_EQ(list.size(), 1u);
        // Null when nothing was saved, so callers assert the record before using it. The check
        // above is an EXPECT because ASSERT cannot be used in a function that returns a value.
        return list.empty() ? nullptr : store->getObject(list[0]->id).record<DrawingCanvasSnapshot>();
    }

    // The saved JPEG fitted whole into that size, on the paper.
    std::shared_ptr<display::BitmapData> savedJpeg(const Snapshot& record, const display::Rect& size) {
        // The OR sets the paper colour's alpha byte to full, so any margin left by other
        // proportions is opaque paper.
        return BitmapDataUtil::containBitmapData(
            BitmapDataUtil::getFromImageFile(Constants::ContentFolder, record.picture), int(size.width),
            int(size.height), {0xFF000000 | Constants::SplatterPaperColor});
    }

    // The reopened picture as a save would capture it.
    static std::shared_ptr<display::BitmapData> capture(const SplatterScreen& screen) {
        auto canvas = canvasOf(screen);
        const display::Rect& bounds = canvas->defaultBounds();
        // Sized by the canvas's default bounds, not its size on the stage, so that it matches
        // savedJpeg() at the same bounds; meanDifference() needs equal sizes.
        auto bitmap =
            std::make_shared<display::BitmapData>(int(bounds.width), int(bounds.height), false, 0xFFFFFFFF);
        bitmap->draw(*canvas);
        return bitmap;
    }
};

TEST_F(SplatterSavedTest, APictureSavedOnOneScreenOpensScaledOnAnother) {
    for (const DeviceSetup& other : {DeviceSetup{1280, 800}, DeviceSetup{800, 600}}) {
        SCOPED_TRACE(other.width);
        start({1024, 768});
        auto record = paintAndSave();
        ASSERT_TRUE(record);
        // The picture saved on the first screen must still be there after this start, as the
        // gallery and the record's id are both used below.
        start(other, true);

        const display::Rect slot = SnapshotManager::thumbnailBounds();
        auto summary = gallery().at(0);
        GalleryItem item(summary);
        item.load();
        ASSERT_TRUE(item.bitmapData());
        // The thumbnail is allowed a mean of 8, twice the limit for the reopened canvas below.
        EXPECT_LT(meanDifference(*item.bitmapData(), *savedJpeg(*record, slot)), 8);

        auto screen = openSplatter(record->id);
        const display::Rect& bounds = canvasOf(*screen)->defaultBounds();
        EXPECT_LT(meanDifference(*capture(*screen), *savedJpeg(*record, bounds)), 4);
        EXPECT_FALSE(canvasOf(*screen)->state()->dirty());
        navigator()->popToRoot();
        advance(1);
    }
}

TEST_F(SplatterSavedTest, ADrawingFileThatCannotBeReadReopensFromTheJpeg) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    // At four bytes a pixel, 100000 bytes hold fewer than 25000 pixels, less than a 200 by 125
    // picture.
    const std::vector<Case> cases{
        {"cut short", [](const auto& file) { std::filesystem::resize_file(file, 100000); }},
        {"missing", [](const auto& file) { std::filesystem::remove(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start({1024, 768});
        auto record = paintAndSave();
        ASSERT_TRUE(record && record->drawingBitmapDataFile);
        // Only the raw drawing is damaged; the JPEG, which the reopened picture must then come
        // from, is left whole.
        c.damage(storage / Constants::ContentFolder / *record->drawingBitmapDataFile);

        auto screen = openSplatter(record->id);
        const display::Rect& bounds = canvasOf(*screen)->defaultBounds();
        // The limit is 1 here, against 4 in the test above, because the canvas shows the JPEG
        // itself on a screen of the size it was saved on.
        EXPECT_LT(meanDifference(*capture(*screen), *savedJpeg(*record, bounds)), 1);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_FALSE(canvasOf(*screen)->state()->dirty());
        navigator()->popToRoot();
        advance(1);
    }
}

}  // namespace
}  // namespace smudge::testing
