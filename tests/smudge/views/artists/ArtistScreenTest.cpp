/*
 * Drives the behaviour that painter screens have in common through a collage screen: layout,
 * entrance, step back, the painter's face, saving and leaving, and the trip to the gallery. A test
 * opens a screen on the fixture's navigator, changes the picture through its background layer,
 * taps tools or toolbar items and answers the dialogs that come up. The outcome is read from the
 * current screen, the stored gallery list, the storage folder and the display objects. Time is
 * moved on with `advance`, so a test can look at an entrance or a held face halfway through.
 */
#include "smudge/views/artists/ArtistScreen.h"

#include "smudge/canvas/PainterLayout.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/artists/PainterFixture.h"

#include <filesystem>
#include <fstream>

namespace smudge::testing {
namespace {

// The common painter screen, seen through the Collage screen.
class ArtistScreenTest : public PainterFixture {
protected:
    // One change to the picture, as the colour palette makes it.
    void change(const CollageScreen& screen, std::uint32_t color = 0x3D5A80) {
        // Goes straight to the layer, with no palette opened. Tests that make several changes to
        // one picture pass a new colour each time, so that each call really alters it.
        backgroundOf(screen)->setBackgroundColor(color);
    }

    std::shared_ptr<display::MovieClip> face(const CollageScreen& screen) {
        return std::dynamic_pointer_cast<display::MovieClip>(infoButtonOf(screen)->asset());
    }
};

// A tool's x is half the canvas's left, and the first tool's y is the canvas top plus half the
// tool size: 85 + 40 = 125 on the tablet. On the phone the canvas top is the toolbar's 40 plus 25
// scaled units, 40 + 25 * 410 / 1024 = 50.009765625. The face's bottom is the canvas bottom less
// 15 scaled units, 85 + 658 - 15 = 728 on the tablet.
TEST_F(ArtistScreenTest, TheColumnAndTheCanvasAreLaidOutFromTheDevice) {
    struct Case {
        const char* device;
        DeviceSetup setup;
        double toolSize, toolX, firstToolY, toolStep;
        display::Rect canvas;
        double infoBottom;
    };
    // The phone's scale factor is 410 / 1024, about 0.4: the tools keep their smallest size and
    // margin. Its toolbar is 40 high.
    const Case cases[] = {
        {"tablet 1024 x 768", {}, 80, 68, 125, 89, {136, 85, 863, 658}, 728},
        {"phone at 0.4",
         {.width = 410, .height = 308, .dpi = 160},
         40,
         35,
         50.009765625 + 20,
         43,
         {70, 50.009765625, 329, 247},
         50.009765625 + 247 - 15 * 410.0 / 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        start(c.setup);
        auto screen = openCollage();
        const auto tools = toolsOf(*screen);
        ASSERT_EQ(tools.size(), 5u);
        for (std::size_t i = 0; i < tools.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(tools[i]->width(), c.toolSize, 1e-9);
            EXPECT_DOUBLE_EQ(tools[i]->x(), c.toolX);
            EXPECT_DOUBLE_EQ(tools[i]->y(), c.firstToolY + c.toolStep * double(i));
        }
        auto canvas = canvasOf(*screen);
        EXPECT_DOUBLE_EQ(canvas->x(), c.canvas.x);
        EXPECT_DOUBLE_EQ(canvas->y(), c.canvas.y);
        EXPECT_EQ(canvas->defaultBounds().width, c.canvas.width);
        EXPECT_EQ(canvas->defaultBounds().height, c.canvas.height);
        // The bare measurement has to agree with the canvas on the screen, so a screen that stops
        // following the layout shows up here.
        EXPECT_EQ(PainterLayout::measure().canvasLeft, c.canvas.x);
        EXPECT_EQ(PainterLayout::measure().canvasWidth, c.canvas.width);
        EXPECT_EQ(PainterLayout::measure().canvasHeight, c.canvas.height);

        // The painter's face stands under the tools, its bottom a little above the canvas's.
        auto info = infoButtonOf(*screen);
        // The face's y is its middle, so half the height is added to reach its bottom edge. Its
        // width is 80 * 0.7 = 56 on the tablet and 40 * 0.8 = 32 on the phone.
        EXPECT_DOUBLE_EQ(info->x(), c.toolX);
        EXPECT_NEAR(info->y() + info->height() / 2, c.infoBottom, 1e-9);
        EXPECT_NEAR(info->width(), c.toolSize * (kestrel::Device::isTablet() ? 0.7 : 0.8), 1e-9);
        navigator()->popToRoot();
        advance(1);
    }
}

// The checks fall 0.2, 1.4 and 1.7 s after the push. At 0.2 s the canvas is below a hundredth of
// its size, at 1.4 s it is past a tenth while the tools still sleep, and at 1.7 s it is full size
// in its place and the tools are awake. Asleep means deaf to taps, not dimmed: alpha stays 1.
TEST_F(ArtistScreenTest, ANewPictureComesInWithItsToolsAsleepUntilTheCanvasHasGrown) {
    navigator()->push<ProbeScreen>();
    auto root = current<ProbeScreen>();
    advance(1);
    navigator()->push<CollageScreen>();
    auto screen = current<CollageScreen>();
    auto canvas = canvasOf(*screen);
    auto eyes = toolOf(*screen, "eyes");
    advance(0.2);
    EXPECT_FALSE(eyes->mouseEnabled());
    EXPECT_EQ(eyes->alpha(), 1);
    EXPECT_LT(canvas->scaleX(), 0.01);
    tap(*eyes);
    EXPECT_FALSE(palettesOf(*screen)->current());

    advance(1.2);
    EXPECT_GT(canvas->scaleX(), 0.1);
    EXPECT_FALSE(eyes->mouseEnabled());
    advance(0.3);
    EXPECT_EQ(canvas->scaleX(), 1);
    EXPECT_EQ(canvas->x(), 136);
    EXPECT_EQ(canvas->y(), 85);
    EXPECT_TRUE(eyes->mouseEnabled());
    // The navigator took `shown`: the screen beneath is gone and taps reach the tools.
    EXPECT_FALSE(root->inLayer());
    tap(*eyes);
    EXPECT_TRUE(palettesOf(*screen)->current());
}

// Being opened by id makes a picture a reopened one, even if its record holds no shapes and no
// colour, as here. The whole screen slides in from the right, so its canvas is full size and its
// tools take taps from the start.
TEST_F(ArtistScreenTest, AReopenedPictureSlidesInWithTheUsualTransition) {
    auto id = storePicture(-1, {});
    navigator()->push<ProbeScreen>();
    advance(1);
    navigator()->push<CollageScreen>(id);
    auto screen = current<CollageScreen>();
    advance(0.025);
    EXPECT_GT(screen->x(), 0);
    EXPECT_EQ(canvasOf(*screen)->scaleX(), 1);
    EXPECT_TRUE(toolOf(*screen, "faces")->mouseEnabled());
    advance(1);
    EXPECT_EQ(screen->x(), 0);
}

// Two changes take two steps back. The button outlasts the first and goes with the second, when
// the background is back at -1, the value of a picture never coloured.
TEST_F(ArtistScreenTest, TheStepBackButtonShowsWhileThePictureHasChanges) {
    auto screen = openCollage();
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
    change(*screen);
    change(*screen, 0xFFE66D);
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
    // It stands at the right edge, after the gallery button.
    EXPECT_GT(screen->navigationToolbar()->getItem("stepBack")->x(),
              screen->navigationToolbar()->getItem("gallery")->x());

    tapItem(*screen, "stepBack");
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
    EXPECT_TRUE(dialogs().empty());
    tapItem(*screen, "stepBack");
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
    EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), -1);
    EXPECT_TRUE(dialogs().empty());
}

// After n changes, n a multiple of 4, the clip shows frame 10 * ((n / 4 - 1) % 8 + 1). For 32 that
// is 10 * (7 % 8 + 1) = 80, and for 36 it is 10 * (8 % 8 + 1) = 10, the first face again. After 3
// or 35 changes it rests at frame 1.
TEST_F(ArtistScreenTest, ThePainterPullsAFaceAtEveryFourthChange) {
    auto screen = openCollage();
    auto clip = face(*screen);
    EXPECT_EQ(clip->currentFrame(), 1);
    struct Case {
        int changes;
        int frame;
    };
    // Eight faces, then the first again; each holds 1.4 s.
    const Case cases[] = {{3, 1},   {4, 10},  {8, 20},  {12, 30}, {16, 40}, {20, 50},
                          {24, 60}, {28, 70}, {32, 80}, {35, 1},  {36, 10}, {40, 20}};
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes);
        // `made` carries on from the case before, so the table's numbers are totals: the case for
        // 8 adds the fifth to the eighth change.
        for (; made < c.changes; ++made) change(*screen, 0x100000 + std::uint32_t(made));
        EXPECT_EQ(clip->currentFrame(), c.frame);
        // The two waits lie on either side of the 1.4 s: at 1.375 s the face must still hold, at
        // 1.425 s it must be gone.
        advance(1.375);
        if (c.frame != 1) {
            EXPECT_EQ(clip->currentFrame(), c.frame);
        }
        advance(0.05);
        EXPECT_EQ(clip->currentFrame(), 1);
    }
}

TEST_F(ArtistScreenTest, ACleanPictureIsLeftAtOnce) {
    struct Case {
        const char* action;
        bool leavesTheScreen;
    };
    for (const auto& c : {Case{"home", true}, Case{"startNew", false}, Case{"gallery", true}}) {
        SCOPED_TRACE(c.action);
        int galleries = 0;
        // Registered anew in each pass, because the lambda holds a reference to that pass's own
        // counter.
        ScreenRegistry::add(ScreenRegistry::GalleryScreen,
                            [&galleries](kestrel::INavigator& navigator, auto&) {
                                ++galleries;
                                navigator.push<ProbeScreen>();
                            });
        auto screen = openCollage();
        tapItem(*screen, c.action);
        EXPECT_TRUE(dialogs().empty());
        advance(1);
        EXPECT_EQ(current<CollageScreen>() == nullptr, c.leavesTheScreen);
        EXPECT_EQ(galleries, c.action == std::string("gallery") ? 1 : 0);
        if (navigator()->stack().size() > 1) navigator()->popToRoot();
        advance(1);
    }
}

// The question changes nothing until it is answered, and No leaves no trace: neither a summary
// list in the store nor a content folder on the disk.
TEST_F(ArtistScreenTest, NoLeavesWithoutStoringAnything) {
    auto screen = openCollage();
    change(*screen);
    tapItem(*screen, "home");
    ASSERT_EQ(dialogs().size(), 1u);
    const auto question = dialogs().front();
    EXPECT_EQ(question->className(), "SaveCanvasConfirmationAlert");
    EXPECT_EQ(textOf(*question, "title"), "¿Quieres guardar este cuadro?");
    EXPECT_EQ(textOf(*question, "message"), "Ponle un nombre divertido");
    EXPECT_EQ(textOf(*question, "okTxt"), "Sí");
    EXPECT_EQ(textOf(*question, "cancelTxt"), "No");
    EXPECT_EQ(current<CollageScreen>(), screen);

    answer(false);
    advance(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(current<ProbeScreen>());
    EXPECT_TRUE(store->getObject(Constants::SnapshotSummaryListKey).isNull());
    settle();
    EXPECT_FALSE(std::filesystem::exists(storage / Constants::ContentFolder));
}

// Saving takes two dialogs: the question, which takes the name, and then a confirmation. The
// picture is in the gallery once the first is answered, but the action that asked, here a new
// picture, waits for the second, so the old colour is still there in between.
TEST_F(ArtistScreenTest, YesStoresUnderTheTypedNameAndActsOnlyAfterTheConfirmation) {
    auto screen = openCollage();
    change(*screen);
    tapItem(*screen, "startNew");
    // An empty name is a name like any other.
    answer(true, "");
    ASSERT_EQ(dialogs().size(), 1u);
    auto confirmation = dialogs().front();
    EXPECT_EQ(confirmation->className(), "BasicAlert");
    EXPECT_EQ(textOf(*confirmation, "message"), "Cuadro guardado correctamente");
    EXPECT_EQ(textOf(*confirmation, "okTxt"), "Ok");
    ASSERT_EQ(gallery().size(), 1u);
    EXPECT_EQ(gallery().front()->name, "");
    EXPECT_EQ(gallery().front()->screen, "CollageScreen");
    EXPECT_EQ(tracker->events.back(), "Canvas/Save canvas/Save canvas");
    // Not yet a new picture.
    EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), 0x3D5A80);

    answer(true);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(canvasOf(*screen)->state()->dirty());
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
}

// A save does not clear the changes, so leaving asks again, and a second Yes writes a second
// record with its own id instead of replacing the first. The list has the newest first.
TEST_F(ArtistScreenTest, ASavedPictureStaysChangedAndIsOfferedAgain) {
    auto screen = openCollage();
    change(*screen);
    tapItem(*screen, "gallery");
    answer(true, "uno");
    answer(true);
    // No gallery yet: the save is all that happens.
    EXPECT_EQ(current<CollageScreen>(), screen);
    EXPECT_TRUE(hasItem(*screen, "stepBack"));

    tapItem(*screen, "home");
    ASSERT_EQ(dialogs().size(), 1u);
    answer(true, "dos");
    answer(true);
    advance(1);
    EXPECT_TRUE(current<ProbeScreen>());
    const auto list = gallery();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name, "dos");
    EXPECT_EQ(list[1]->name, "uno");
    EXPECT_NE(list[0]->id, list[1]->id);
}

// A failed save must leave things as they were: the picture with its changes, no gallery entry,
// and no content left behind without its thumbnail.
TEST_F(ArtistScreenTest, AFailedSaveTellsTheChildAndStaysWithThePicture) {
    auto screen = openCollage();
    change(*screen);
    // A file where the thumbnail folder should be: the thumbnail cannot be written.
    std::ofstream(storage / Constants::ThumbnailFolder) << "x";
    tapItem(*screen, "home");
    answer(true, "uno");
    auto panels = dialogs();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(textOf(*panels[0], "title"), "Problema");
    EXPECT_EQ(textOf(*panels[0], "message"), "No se pudo guardar el cuadro. Inténtalo de nuevo por favor");
    answer(true);
    advance(1);
    EXPECT_EQ(current<CollageScreen>(), screen);
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
    EXPECT_TRUE(gallery().empty());
    // `is_empty` throws if the folder does not exist, so this also requires that the save got as
    // far as making it.
    EXPECT_TRUE(std::filesystem::is_empty(storage / Constants::ContentFolder));

    // Room again: the next try saves the picture.
    std::filesystem::remove(storage / Constants::ThumbnailFolder);
    tapItem(*screen, "home");
    answer(true, "uno");
    answer(true);
    advance(1);
    EXPECT_TRUE(current<ProbeScreen>());
    EXPECT_EQ(gallery().size(), 1u);
}

// Back is not the same as No: it drops both the question and the `home` that raised it.
TEST_F(ArtistScreenTest, TheBackKeyClosesTheSaveQuestionAndStaysWithThePicture) {
    auto screen = openCollage();
    change(*screen);
    tapItem(*screen, "home");
    ASSERT_EQ(dialogs().size(), 1u);
    stage->keyDown(display::Key::Back);
    advance(1);
    // Neither saved nor thrown away, and not gone home.
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(current<CollageScreen>(), screen);
    EXPECT_TRUE(gallery().empty());
    EXPECT_TRUE(canvasOf(*screen)->state()->dirty());
    // With no question open, back acts on the screen again: it asks as home does.
    stage->keyDown(display::Key::Back);
    ASSERT_EQ(dialogs().size(), 1u);
    answer(false);
    advance(1);
    EXPECT_TRUE(current<ProbeScreen>());
}

// The page goes on top of the collage screen, which keeps its picture. Closing the page therefore
// brings back the same colour and steps, unlike the way back from the gallery, which starts a new
// picture.
TEST_F(ArtistScreenTest, TheFaceOpensThePaintersPageOverThePicture) {
    auto screen = openCollage();
    change(*screen);
    const auto before = plays();
    tap(*infoButtonOf(*screen));
    advance(1);
    auto page = current<ArtistInfoScreen>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->trackingName(), "Collage Info");
    // The face has no tap sound of its own: the one is "popup".
    EXPECT_EQ(plays(), before + 1);

    tapItem(*page, "close");
    advance(1);
    EXPECT_EQ(current<CollageScreen>(), screen);
    EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), 0x3D5A80);
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
}

// Covered by the gallery, the screen drops its children, and it builds itself afresh when
// uncovered. The stored picture it was opened with must not come back.
TEST_F(ArtistScreenTest, BackFromTheGalleryIsANewPictureOfTheSamePainter) {
    ScreenRegistry::add(ScreenRegistry::GalleryScreen,
                        [](kestrel::INavigator& navigator, auto&) { navigator.push<ProbeScreen>(); });
    auto screen = openCollage(storePicture(0xFFB347, {ShapeSpec("CollageEyes_1", 1, 100, 100)}));
    tapItem(*screen, "gallery");
    advance(1);
    ASSERT_TRUE(current<ProbeScreen>());
    EXPECT_EQ(screen->numChildren(), 0);

    navigator()->pop();
    advance(1);
    ASSERT_EQ(current<CollageScreen>(), screen);
    EXPECT_EQ(screen->x(), 0);
    EXPECT_EQ(partsOf(*screen)->numChildren(), 0);
    EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), -1);
    EXPECT_EQ(toolsOf(*screen).size(), 5u);
    // Built once again, not twice over: one change is one step and one face count.
    change(*screen);
    tapItem(*screen, "stepBack");
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
    // A second tap closes a palette, so a tool whose tap was handled twice would open its palette
    // and shut it at once.
    tap(*toolOf(*screen, "eyes"));
    EXPECT_TRUE(palettesOf(*screen)->current());
}

TEST_F(ArtistScreenTest, TheGalleryGetsAWayBackMadeOfThePaintersFace) {
    // Filled by the opener during the tap, which is why it can be checked with no time passing.
    std::shared_ptr<display::DisplayObjectContainer> backItem;
    ScreenRegistry::add(
        ScreenRegistry::GalleryScreen,
        [&backItem](kestrel::INavigator& navigator, const ScreenRegistry::Arguments& arguments) {
            backItem = std::dynamic_pointer_cast<display::DisplayObjectContainer>(arguments.backItem);
            navigator.push<ProbeScreen>();
        });
    auto screen = openCollage();
    tapItem(*screen, "gallery");
    ASSERT_TRUE(backItem);
    ASSERT_EQ(backItem->numChildren(), 2);
    auto room = backItem->getChildAt(0);
    auto face = std::dynamic_pointer_cast<display::MovieClip>(backItem->getChildAt(1));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->className(), "CollageAnimation");
    EXPECT_EQ(face->currentFrame(), 1);
    // The face is placed by its middle, so an x of half its width makes it span the same stretch
    // as the invisible room. The room is 36 higher than the face and centred on y = 0: for a face
    // 60 high it is 96, from -48 to 48.
    EXPECT_NEAR(face->x(), face->width() / 2, 1e-9);
    EXPECT_EQ(room->alpha(), 0);
    EXPECT_EQ(room->x(), 0);
    EXPECT_NEAR(room->width(), face->width(), 1e-9);
    EXPECT_NEAR(room->height(), face->height() + 36, 1e-9);
    EXPECT_NEAR(room->y(), -room->height() / 2, 1e-9);
}

}  // namespace
}  // namespace smudge::testing
