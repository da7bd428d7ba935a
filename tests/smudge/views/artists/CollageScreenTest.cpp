/*
 * Checks what is particular to the collage painter: parts dragged out of palettes, a background
 * coloured from swatches, and stored pictures that come back as they were. A tool opens a palette,
 * a press there puts the part on the canvas or picks the colour, and the palette closes by itself.
 * Tests of reopening store a record first and open the screen with its id, then compare the parts
 * layer and the background layer with that record. Positions, stacking order and the unsaved state
 * are all part of what has to survive.
 */
#include "smudge/views/artists/CollageScreen.h"

#include "smudge/controls/Subset.h"
#include "smudge/views/artists/PainterFixture.h"

namespace smudge::testing {
namespace {

class CollageScreenTest : public PainterFixture {
protected:
    // The part of that class in the open palette.
    std::shared_ptr<display::DisplayObject> inPalette(const CollageScreen& screen,
                                                      const std::string& className) {
        // Null while no palette is open, so a test asserts the result before it presses the part.
        auto open = palettesOf(screen)->current();
        return open ? ViewsFixture::findAsset(*open->subset(), className) : nullptr;
    }

    // Children run from the bottom of the stack to the top, so the list shows the order as well as
    // the content.
    std::vector<std::string> partClasses(const CollageScreen& screen) {
        std::vector<std::string> out;
        for (const auto& part : partsOf(screen)->children()) out.push_back(part->className());
        return out;
    }
};

// The part is on the canvas from the press on, but the picture counts as changed only at the drop,
// when the tracked event and the step back button come too.
TEST_F(CollageScreenTest, APartIsPressedInItsPaletteAndDraggedOntoTheCanvas) {
    auto screen = openCollage();
    tap(*toolOf(*screen, "eyes"));
    advance(0.3);
    auto eye = inPalette(*screen, "CollageEyes_2");
    ASSERT_TRUE(eye);

    const display::Point press = pointOn(*eye);
    stage->pointerDown(press);
    // The palette goes as soon as the part is taken, and the part is under the finger.
    EXPECT_FALSE(palettesOf(*screen)->current());
    EXPECT_FALSE(toolOf(*screen, "eyes")->selected());
    ASSERT_EQ(partClasses(*screen), std::vector<std::string>{"CollageEyes_2"});
    auto part = partsOf(*screen)->getChildAt(0);
    // Taken right after the press, as the start of the drag. The centre has to move by as much as
    // the finger does, wherever the finger took hold: from a press at (100, 300) to the drop at
    // (600, 400) that is 500 across and 100 down.
    const display::Point arrived = centre(*part);
    const display::Point drop{600, 400};
    for (int i = 1; i <= 10; ++i) {
        stage->pointerMove({press.x + (drop.x - press.x) * i / 10, press.y + (drop.y - press.y) * i / 10});
        advance(0.025);
    }
    EXPECT_FALSE(canvasOf(*screen)->state()->dirty());
    stage->pointerUp(drop);

    // It kept its place under the finger all the way.
    EXPECT_NEAR(centre(*part).x - arrived.x, drop.x - press.x, 1e-6);
    EXPECT_NEAR(centre(*part).y - arrived.y, drop.y - press.y, 1e-6);
    EXPECT_TRUE(canvasOf(*screen)->state()->dirty());
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Add shape");
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
}

// A background that was never coloured has the value -1 and shows as white, so both the number and
// the pixel are checked, each time 0.45 s after the change.
TEST_F(CollageScreenTest, ASwatchColoursTheBackgroundAndStepBackBringsTheWhiteBack) {
    auto screen = openCollage();
    const display::Point onCanvas{900, 600};
    EXPECT_EQ(pixel(onCanvas), 0xFFFFFFu);
    tap(*toolOf(*screen, "backgroundColors"));
    advance(0.3);
    auto open = palettesOf(*screen)->current();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->subset()->className(), "CollageColorPicker");
    auto swatch = open->subset()->getChildByName("swatch_14");
    ASSERT_TRUE(swatch);
    tap(*swatch);
    EXPECT_FALSE(palettesOf(*screen)->current());
    advance(0.45);
    EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), 0x3D5A80);
    EXPECT_EQ(pixel(onCanvas), 0x3D5A80u);

    tapItem(*screen, "stepBack");
    advance(0.45);
    EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), -1);
    EXPECT_EQ(pixel(onCanvas), 0xFFFFFFu);
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
}

TEST_F(CollageScreenTest, EachToolOpensItsOwnPalette) {
    auto screen = openCollage();
    const std::pair<const char*, const char*> tools[] = {{"faces", "CollageFaces"},
                                                         {"eyes", "CollageEyes"},
                                                         {"noses", "CollageNoses"},
                                                         {"mouths", "CollageMouths"},
                                                         {"backgroundColors", "CollageColorPicker"}};
    // From the second tool on, the tap comes while another tool's palette is still open, so the
    // new palette has to take its place.
    for (const auto& [id, palette] : tools) {
        SCOPED_TRACE(id);
        tap(*toolOf(*screen, id));
        auto open = palettesOf(*screen)->current();
        ASSERT_TRUE(open);
        EXPECT_EQ(open->subset()->className(), palette);
        EXPECT_EQ(open->toolType(), std::string(palette) == "CollageColorPicker" ? Subset::TypeColorPicker
                                                                                 : Subset::TypeDragAndDrop);
    }
    // A second tap on the last tool closes its palette.
    tap(*toolOf(*screen, "backgroundColors"));
    EXPECT_FALSE(palettesOf(*screen)->current());
}

// The picture is clean when it is opened, so the button must be gone after one step back: deleting
// two parts counts as a single change. Both return to their old places in the stack, beneath the
// mouth.
TEST_F(CollageScreenTest, SelectedPartsAreDeletedTogetherFromTheToolbar) {
    auto id =
        storePicture(-1, {ShapeSpec("CollageEyes_1", 1, 300, 200), ShapeSpec("CollageNoses_1", 1, 500, 300),
                          ShapeSpec("CollageMouths_1", 1, 300, 450)});
    auto screen = openCollage(id);
    auto parts = partsOf(*screen);
    auto eye = parts->getChildAt(0);
    auto nose = parts->getChildAt(1);
    EXPECT_FALSE(hasItem(*screen, "delete"));
    hold(pointOn(*eye), 0.6);
    EXPECT_TRUE(hasItem(*screen, "delete"));
    hold(pointOn(*nose), 0.6);
    const auto before = plays();

    tapItem(*screen, "delete");
    EXPECT_EQ(partClasses(*screen), std::vector<std::string>{"CollageMouths_1"});
    EXPECT_FALSE(hasItem(*screen, "delete"));
    EXPECT_EQ(plays(), before + 1);
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Delete shape");

    tapItem(*screen, "stepBack");
    EXPECT_EQ(partClasses(*screen),
              (std::vector<std::string>{"CollageEyes_1", "CollageNoses_1", "CollageMouths_1"}));
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
}

// Black is stored as 0 and must not be taken for a background never coloured, which is -1 and
// shows as white.
TEST_F(CollageScreenTest, ASavedPictureReopensAsItWasSavedAndClean) {
    struct Case {
        const char* what;
        std::int32_t stored;
        std::int32_t shown;
    };
    const std::vector<ShapeSpec> shapes = {ShapeSpec("CollageEyes_3", 1.5, 120, 80),
                                           ShapeSpec("CollageFaces_2", 0.9, 200.5, 100.25),
                                           ShapeSpec("CollageNoses_4", 1, 300, 260)};
    for (const auto& c :
         {Case{"never coloured", -1, -1}, Case{"coloured", 0x9ED8F5, 0x9ED8F5}, Case{"black", 0, 0}}) {
        SCOPED_TRACE(c.what);
        start({});
        auto screen = openCollage(storePicture(c.stored, shapes));
        EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), c.shown);
        // A point near the lower left corner of the canvas, which starts at x = 136 and ends at y
        // = 85 + 658 = 743, away from where the parts were stored.
        EXPECT_EQ(pixel({140, 700}), c.shown < 0 ? 0xFFFFFFu : std::uint32_t(c.shown));

        // In the stored order, which is the stacking order: the face lies over the eyes here.
        auto parts = partsOf(*screen);
        ASSERT_EQ(parts->numChildren(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            auto part = parts->getChildAt(i);
            EXPECT_EQ(part->className(), shapes[i].qualifiedName);
            EXPECT_EQ(part->scaleX(), shapes[i].scale);
            EXPECT_EQ(part->scaleY(), shapes[i].scale);
            EXPECT_EQ(part->x(), shapes[i].x);
            EXPECT_EQ(part->y(), shapes[i].y);
        }
        EXPECT_FALSE(canvasOf(*screen)->state()->dirty());
        EXPECT_FALSE(hasItem(*screen, "stepBack"));

        // Its parts can be moved at once, and that is its first change.
        drag(pointOn(*parts->getChildAt(2)), {700, 500});
        EXPECT_NE(parts->getChildAt(2)->x(), 300);
        EXPECT_TRUE(hasItem(*screen, "stepBack"));
    }
}

TEST_F(CollageScreenTest, APictureSavedOnACanvasOfAnotherSizeFitsWholeIntoThisOne) {
    auto screen = openCollage();
    // Kept by value, because the cases below use it after this screen has been popped.
    const display::Rect area = canvasOf(*screen)->defaultBounds();
    navigator()->popToRoot();
    advance(1);
    struct Case {
        const char* what;
        double savedWidth, savedHeight;
        double scale, x, y;  // where the part saved at (200, 100) with scale 2 stands
    };
    // The factor is the smaller of the two size ratios, and the room left over is split evenly.
    // For "flatter" it is min(1/2, 2) = 1/2, so scale 2 becomes 1 and (200, 100) becomes (100,
    // 50). The saved canvas then fills a quarter of the height, and half of the other three
    // quarters, 0.375, goes above it: on a canvas 658 high, y is 50 + 246.75 = 296.75. With no
    // size saved, the numbers are taken as they stand.
    const Case cases[] = {
        {"twice this canvas", area.width * 2, area.height * 2, 1, 100, 50},
        // Twice as wide and half as high: halved to fit the width, centred down.
        {"flatter", area.width * 2, area.height / 2, 1, 100, 50 + 0.375 * area.height},
        // Half as wide and twice as high: halved to fit the height, centred across.
        {"narrower", area.width / 2, area.height * 2, 1, 100 + 0.375 * area.width, 50},
        {"this canvas", area.width, area.height, 2, 200, 100},
        {"a record from before sizes were kept", ShapeSpec::Unset, ShapeSpec::Unset, 2, 200, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = std::make_shared<ShapeCanvasSnapshot>();
        record->init();
        record->canvasWidth = c.savedWidth;
        record->canvasHeight = c.savedHeight;
        record->shapes.push_back(std::make_shared<ShapeSpec>("CollageEyes_1", 2, 200, 100));
        store->saveObject(record->id, StoredValue(record));
        screen = openCollage(record->id);
        auto part = partsOf(*screen)->getChildAt(0);
        EXPECT_NEAR(part->scaleX(), c.scale, 1e-9);
        EXPECT_NEAR(part->scaleY(), c.scale, 1e-9);
        EXPECT_NEAR(part->x(), c.x, 1e-9);
        EXPECT_NEAR(part->y(), c.y, 1e-9);
        navigator()->popToRoot();
        advance(1);
    }
}

// The parts that remain keep their order. A missing record gives the same as a new picture: no
// parts, background -1 and nothing to save.
TEST_F(CollageScreenTest, WhatCannotBeReopenedIsLeftOut) {
    // A part the app no longer has is left out; a record that is gone opens an empty picture.
    auto screen = openCollage(
        storePicture(0xFFE66D, {ShapeSpec("CollageEyes_1", 1, 10, 10), ShapeSpec("CollageHats_1", 1, 20, 20),
                                ShapeSpec("CollageMouths_2", 1, 30, 30)}));
    EXPECT_EQ(partClasses(*screen), (std::vector<std::string>{"CollageEyes_1", "CollageMouths_2"}));
    navigator()->popToRoot();
    advance(1);

    screen = openCollage("no-such-picture");
    EXPECT_EQ(partsOf(*screen)->numChildren(), 0);
    EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), -1);
    EXPECT_FALSE(canvasOf(*screen)->state()->dirty());
}

// Registering comes first, since the registry opens the screen through what was registered for it.
// With no arguments it starts a new picture, which is looked at after its entrance.
TEST_F(CollageScreenTest, TheHomeTileOpensANewCollagePicture) {
    CollageScreen::registerScreen();
    navigator()->push<ProbeScreen>();
    ASSERT_TRUE(ScreenRegistry::open(ScreenRegistry::CollageScreen, *navigator()));
    auto screen = current<CollageScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->trackingName(), "Collage");
    advance(2);
    EXPECT_EQ(partsOf(*screen)->numChildren(), 0);
    EXPECT_EQ(toolsOf(*screen).size(), 5u);
}

}  // namespace
}  // namespace smudge::testing
