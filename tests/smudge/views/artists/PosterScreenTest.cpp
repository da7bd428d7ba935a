/*
 * Drives the poster screen by taps, keys and dialog answers, with a fake media service in place of
 * the camera and the photo library. A test opens the screen, taps a tool so that the service gets
 * a request, then plays the service's part and sends a photo, an error or a cancellation. A photo
 * becomes a grey print in the layer's background, while the brush paints on a separate bitmap;
 * both are followed through steps, saving and reopening. Results are read from the three tools,
 * the bitmaps, the event log and the dialogs. The fake is registered before a screen opens.
 */
#include "smudge/views/artists/PosterScreen.h"

#include "kestrel/media/DeviceMediaService.h"
#include "smudge/canvas/artists/PosterLayer.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/controls/Subset.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/artists/FakeMediaService.h"
#include "smudge/views/artists/PainterFixture.h"

namespace smudge::testing {
namespace {

// The colour of swatch_1, without alpha, as getPixel() gives it. Filling a transparent bitmap with
// it needs 0xFF000000 added, or the fill would be invisible.
constexpr std::uint32_t Yellow = 0xFFE600;

class PosterScreenTest : public PainterFixture {
protected:
    void SetUp() override {
        PainterFixture::SetUp();
        // These flags are static and outlive a test, so they are set again for each one; otherwise
        // a test that switches them off would change the next.
        FakeMediaService::cameraSupported = true;
        FakeMediaService::gallerySupported = true;
        kestrel::Kestrel::locator()->Register<FakeMediaService, kestrel::IMediaService>();
    }

    // The pointer is followed unchecked, so a service must exist by then; the tests here call this
    // after opening a screen.
    static FakeMediaService& media() { return *FakeMediaService::latest; }
    static std::shared_ptr<PosterLayer> layerOf(const ArtistScreen& screen) {
        return find<PosterLayer>(screen);
    }

    // "enabled", "dimmed" (or "off": disabled without fading), camera, gallery, brush.
    static std::vector<std::string> toolStates(const ArtistScreen& screen) {
        // Alpha is looked at only for a disabled tool, so a faded tool that still takes taps
        // counts as enabled.
        std::vector<std::string> out;
        for (const auto& tool : toolsOf(screen))
            out.push_back(tool->mouseEnabled() ? "enabled" : tool->alpha() < 1 ? "dimmed" : "off");
        return out;
    }
    static std::vector<std::string> states(const char* camera, const char* gallery, const char* brush) {
        return {camera, gallery, brush};
    }

    // A photo 1000 x 500 as the camera hands it over: red with a green square of 100 in its middle.
    static std::shared_ptr<display::BitmapData> photo() {
        // The square spans 450 to 549 across and 200 to 299 down. Its centre is the photo's own,
        // (500, 250), so it stays in the middle when both sides are cropped alike.
        auto bitmap = std::make_shared<display::BitmapData>(1000, 500, false, 0xFFFF0000);
        bitmap->fillRect({450, 200, 100, 100}, 0xFF00FF00);
        return bitmap;
    }
    void deliver(std::shared_ptr<display::BitmapData> bitmap) {
        // The signal is sent from here instead of by a camera or picker; the time that passes lets
        // the screen take the photo in.
        media().onBitmapData.dispatch(std::move(bitmap));
        advance(0.3);
    }
    void pickColour(const PosterScreen& screen, const std::string& swatch = "swatch_1") {
        tap(*toolOf(screen, "brush"));
        auto open = palettesOf(screen)->current();
        // ASSERT leaves only this helper: a palette that does not open is recorded as a failure,
        // but the calling test goes on.
        ASSERT_TRUE(open);
        tap(*open->subset()->getChildByName(swatch));
        advance(0.3);
    }
    // Whether a tap on the canvas now paints: it records one step when it does.
    bool paints(const PosterScreen& screen) {
        // The tap is a real one: with the brush on, it leaves paint in the middle of the canvas
        // and one more step to undo, which later checks have to reckon with. The count is compared
        // as well as the last event, because that event could be an earlier stroke's.
        const auto before = tracker->events.size();
        tap(centre(*canvasOf(screen)));
        return tracker->events.size() > before && tracker->events.back() == "Canvas/Edit canvas/Draw";
    }
    // The one problem dialog open, checked for its form, answered with its button.
    void expectProblem(const std::string& message) {
        // The dialog is answered at the end, so the caller goes on with none open. Only the last
        // logged exception is compared, as earlier ones may precede it.
        ASSERT_EQ(dialogs().size(), 1u);
        const auto panel = dialogs().front();
        EXPECT_EQ(panel->className(), "BasicAlert");
        EXPECT_EQ(textOf(*panel, "title"), "Problema");
        EXPECT_EQ(textOf(*panel, "message"), message);
        EXPECT_EQ(textOf(*panel, "okTxt"), "Ok");
        EXPECT_EQ(tracker->exceptions.back(), "non-fatal: " + message);
        answer(true);
        EXPECT_TRUE(dialogs().empty());
    }
};

TEST_F(PosterScreenTest, ANewPictureOffersTheCameraAndTheLibraryButNotYetTheBrush) {
    PosterScreen::registerScreen();
    navigator()->push<ProbeScreen>();
    // Goes through the registry, to prove that the registered name leads to this screen; the other
    // tests use openScreen().
    ASSERT_TRUE(ScreenRegistry::open(ScreenRegistry::PosterScreen, *navigator()));
    auto screen = current<PosterScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->trackingName(), "Poster");
    advance(3);

    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "dimmed"));
    const auto canvas = canvasOf(*screen);
    // The tablet's canvas is not magnified; its print and paint are the canvas's size.
    EXPECT_EQ(canvas->scaleX(), 1);
    EXPECT_EQ(layerOf(*screen)->currentDrawingBitmapData()->width(), int(canvas->defaultBounds().width));
    // The canvas has to agree with the dimmed brush: a tap on it leaves no paint.
    EXPECT_FALSE(paints(*screen));
}

TEST_F(PosterScreenTest, TheCameraToolOpensTheCameraViewOverTheCanvas) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "camera"));

    // The order counts: first the view is set up, then the photo is asked for.
    EXPECT_EQ(media().requests,
              (std::vector<std::string>{"camera view with CameraSwitchButton sound camera", "front photo"}));
    EXPECT_EQ(media().cameraParent, canvasOf(*screen).get());
    EXPECT_EQ(media().cameraBounds, canvasOf(*screen)->defaultBounds());
    // The camera tool is disabled while its own view is open, but the gallery stays within reach
    // for a change of mind.
    EXPECT_EQ(toolStates(*screen), states("dimmed", "enabled", "dimmed"));
    EXPECT_EQ(tracker->events.back(), "Poster/Open camera/Open camera");
    // The picture is still unchanged, so no question about saving comes before the camera view.
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(PosterScreenTest, APhotoFillsTheCanvasAsTheGreyPrintAndIsTheFirstStep) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "camera"));
    deliver(photo());

    const auto layer = layerOf(*screen);
    const auto print = layer->backgroundBitmapData();
    ASSERT_TRUE(print);
    const display::Rect bounds = canvasOf(*screen)->defaultBounds();
    // The canvas's bounds are doubles, while a bitmap has whole pixels, so the size is cut to
    // integers before it is compared.
    ASSERT_EQ(print->width(), int(bounds.width));
    ASSERT_EQ(print->height(), int(bounds.height));
    // Cover: the 2:1 photo is as high as the canvas (658 / 500 = 1.316 times), its sides cut off,
    // so the square is 132 across. Red turns grey 128, green 150, and no edge is left uncovered.
    const int cx = print->width() / 2, cy = print->height() / 2;
    // The square reaches 100 x 1.316 / 2 = 65.8 pixels from the centre. So 60 is still inside it
    // and the 72 used below is already outside, which would show a wrong scale or a crop that is
    // off centre.
    for (int d : {0, 60}) {
        EXPECT_EQ(print->getPixel(cx - d, cy), 0x969696u) << d;
        EXPECT_EQ(print->getPixel(cx, cy + d), 0x969696u) << d;
    }
    EXPECT_EQ(print->getPixel(cx + 72, cy), 0x808080u);
    EXPECT_EQ(print->getPixel(cx, cy - 72), 0x808080u);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{print->width() - 1, print->height() - 1}})
        EXPECT_EQ(print->getPixel(x, y), 0x808080u);
    EXPECT_EQ(canvasOf(*screen)->state()->dirty(), true);

    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "enabled"));
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
    EXPECT_EQ(tracker->events.back(), "Poster/Media retreived/Media retreived");

    // Stepping back takes the photo away, and with it what there was to colour.
    pickColour(*screen);
    // The palette is opened once more and left open, so that stepping back has to close it as well
    // as dim the brush.
    tap(*toolOf(*screen, "brush"));
    ASSERT_TRUE(palettesOf(*screen)->current());
    tapItem(*screen, "stepBack");
    EXPECT_FALSE(layer->backgroundBitmapData());
    EXPECT_FALSE(palettesOf(*screen)->current());
    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "dimmed"));
    EXPECT_FALSE(paints(*screen));
}

TEST_F(PosterScreenTest, ThePrintAndThePaintComeBackWithStepsForward) {
    auto screen = openScreen<PosterScreen>();
    // A print and two strokes: the layer keeps them in different bitmaps, and steps have to bring
    // back both kinds.
    expectStepsBackAndForward(*screen, {[this, &screen] {
                                            tap(*toolOf(*screen, "camera"));
                                            deliver(photo());
                                        },
                                        [this, &screen] {
                                            pickColour(*screen, "swatch_1");
                                            drag({300, 300}, {700, 450});
                                        },
                                        [this, &screen] {
                                            pickColour(*screen, "swatch_4");
                                            // This stroke crosses the first one near (533, 387),
                                            // so the steps also have to be right where two strokes
                                            // share pixels.
                                            drag({650, 200}, {400, 600});
                                        }});
    // The print brought back is there to colour again.
    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "enabled"));
    EXPECT_TRUE(paints(*screen));
}

TEST_F(PosterScreenTest, AColourPickedBeforeANewPhotoPaintsOnItAtOnce) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "gallery"));
    deliver(photo());
    pickColour(*screen, "swatch_1");
    EXPECT_TRUE(paints(*screen));

    tap(*toolOf(*screen, "camera"));
    // The picture holds paint: the child is asked first.
    ASSERT_EQ(dialogs().size(), 1u);
    // Declining to save does not cancel the request: the camera view opens over the old picture.
    answer(false);
    EXPECT_EQ(toolStates(*screen), states("dimmed", "enabled", "dimmed"));
    // The brush rests while the camera view is open, but its colour is kept for the next print.
    EXPECT_FALSE(paints(*screen));
    deliver(photo());

    // One step, the new print's; painting is on again in the same colour.
    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "enabled"));
    const auto layer = layerOf(*screen);
    // Zero means a transparent pixel. getPixel32() is needed for this, since without the alpha it
    // would look the same as black.
    EXPECT_EQ(layer->currentDrawingBitmapData()->getPixel32(10, 10), 0u);
    // No colour is picked again before this tap; the one from the first photo has to be still in
    // use.
    EXPECT_TRUE(paints(*screen));
    const display::Point middle = centre(*canvasOf(*screen));
    // The tap is at a stage point, but the drawing bitmap is indexed from the canvas's own corner,
    // so the point is converted. Reading that bitmap gives the plain yellow; on the stage it would
    // be mixed with the grey print.
    const display::Point inDrawing = canvasOf(*screen)->globalToLocal(middle);
    EXPECT_EQ(layer->currentDrawingBitmapData()->getPixel(int(inDrawing.x), int(inDrawing.y)), Yellow);
}

// The palette stays open here because no colour is chosen. The print alone counts as a change, so
// the question about saving has to be answered before the camera view opens.
TEST_F(PosterScreenTest, APaletteLeftOpenClosesWhenTheCameraViewOpens) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "gallery"));
    deliver(photo());
    tap(*toolOf(*screen, "brush"));
    ASSERT_TRUE(palettesOf(*screen)->current());

    tap(*toolOf(*screen, "camera"));
    answer(false);
    EXPECT_FALSE(palettesOf(*screen)->current());
    EXPECT_FALSE(paints(*screen));
}

// The back key acts on the topmost thing: the first press closes the camera view and leaves the
// screen, its print and its brush colour alone, and the second press concerns the picture itself.
TEST_F(PosterScreenTest, TheBackKeyClosesTheCameraViewAndTheBrushPaintsOn) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "gallery"));
    deliver(photo());
    pickColour(*screen);
    tap(*toolOf(*screen, "camera"));
    answer(false);
    // Makes sure the camera view was reached, so that the key press below has something to close.
    ASSERT_EQ(media().requests.back(), "front photo");

    stage->keyDown(display::Key::Back);
    advance(0.3);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(current<PosterScreen>(), screen);
    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "enabled"));
    EXPECT_TRUE(paints(*screen));

    // The picture is still changed: back now asks about it.
    stage->keyDown(display::Key::Back);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs().front()->className(), "SaveCanvasConfirmationAlert");
}

TEST_F(PosterScreenTest, ANewPictureFromTheToolbarDimsTheBrush) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "gallery"));
    deliver(photo());
    pickColour(*screen);
    // The old photo goes together with the steps, so it cannot be brought back by stepping back
    // from the new picture.
    tapItem(*screen, "startNew");
    answer(false);

    EXPECT_FALSE(layerOf(*screen)->backgroundBitmapData());
    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "dimmed"));
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
    EXPECT_FALSE(paints(*screen));
}

TEST_F(PosterScreenTest, EveryProblemIsShownInTheSameDialogAndReported) {
    struct Case {
        const char* what;
        // These two say what the service claims to support; they are set before the screen opens.
        bool camera;
        bool gallery;
        const char* tool;
        // What the service answers after the request, if anything.
        std::function<void(FakeMediaService&)> outcome;
        const std::string& message;
        // The requests expected after the tool is tapped; empty where the tap is refused before
        // the service is asked for a picture.
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"no camera at all", false, true, "camera", nullptr, PosterScreen::CameraNotAvailable, {}},
        {"no photo library", true, false, "gallery", nullptr, PosterScreen::GalleryNotAvailable, {}},
        {"no usable camera",
         true,
         true,
         "camera",
         [](FakeMediaService& m) {
             m.onError.dispatch({kestrel::DeviceMediaService::CameraUiError, "CameraUI"});
         },
         PosterScreen::CameraNotAvailable,
         {"camera view with CameraSwitchButton sound camera", "front photo"}},
        {"the picker failed",
         true,
         true,
         "gallery",
         [](FakeMediaService& m) {
             m.onError.dispatch({kestrel::DeviceMediaService::GalleryError, "Gone"});
         },
         PosterScreen::ImageCouldNotBeRetreived,
         {"library"}},
        {"the picture could not be read",
         true,
         true,
         "gallery",
         [](FakeMediaService& m) {
             m.onError.dispatch({kestrel::DeviceMediaService::LoadError, ""});
         },
         PosterScreen::ImageCouldNotBeRetreived,
         {"library"}},
        {"a result without a picture",
         true,
         true,
         "camera",
         [](FakeMediaService& m) { m.onBitmapData.dispatch(nullptr); },
         PosterScreen::ImageCouldNotBeRetreived,
         {"camera view with CameraSwitchButton sound camera", "front photo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh start, so the fake is registered again, after start() and before
        // the screen opens.
        start({});
        FakeMediaService::cameraSupported = c.camera;
        FakeMediaService::gallerySupported = c.gallery;
        kestrel::Kestrel::locator()->Register<FakeMediaService, kestrel::IMediaService>();
        auto screen = openScreen<PosterScreen>();
        // A picture with a print and paint, which must come through unchanged.
        tap(*toolOf(*screen, "gallery"));
        // Without a library there is no photo to hand over: the picture stays blank and print
        // stays null for the checks at the end.
        if (c.gallery) deliver(photo());
        const auto layer = layerOf(*screen);
        const auto print = layer->backgroundBitmapData();
        // Drops the library request made while preparing, so that only the tested tool's requests
        // remain. In the case without a library, the preparing tap has itself raised a problem,
        // and its dialog is closed here before the real test.
        media().requests.clear();
        while (!dialogs().empty()) answer(true);

        tap(*toolOf(*screen, c.tool));
        if (!c.outcome) {
            // Not even the save question comes first.
            expectProblem(c.message);
        } else {
            // The print already counts as a change, so the question about saving may stand between
            // the tap and the request; declining lets the request go on.
            if (!dialogs().empty()) answer(false);
            c.outcome(media());
            advance(0.3);
            expectProblem(c.message);
        }
        EXPECT_EQ(media().requests, c.requests);
        // Compares the pointers: the layer must still hold the very same bitmap, not a new one
        // with equal pixels.
        EXPECT_EQ(layer->backgroundBitmapData(), print);
        // After a failure the camera tool is usable again, and the brush depends on the print
        // alone: with one it is enabled, in the case without a library it is dimmed.
        EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", print ? "enabled" : "dimmed"));
        navigator()->popToRoot();
        advance(1);
    }
}

// Cancelling is no error: no dialog comes, and the brush is enabled although there is no print.
TEST_F(PosterScreenTest, ACancelledPickerLeavesABlankPictureToColour) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "gallery"));
    EXPECT_EQ(tracker->events.back(), "Poster/Open device storage gallery/Open device storage gallery");
    media().cancel();

    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "enabled"));
    EXPECT_TRUE(dialogs().empty());
    pickColour(*screen);
    EXPECT_TRUE(paints(*screen));
    // Over the blank canvas the yellow shows unchanged, unlike over a grey print, which darkens
    // it.
    EXPECT_EQ(pixel(centre(*canvasOf(*screen))), Yellow);
}

TEST_F(PosterScreenTest, TheLibraryOpenedOverTheCameraViewDeliversOnePrint) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "camera"));
    tap(*toolOf(*screen, "gallery"));
    // The camera tool is still dimmed: asking for the library does not end the camera view, only
    // the delivered photo does.
    EXPECT_EQ(toolStates(*screen), states("dimmed", "enabled", "dimmed"));
    deliver(photo());

    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "enabled"));
    // Two tools were tapped but one photo came, so one step back has to empty the picture.
    tapItem(*screen, "stepBack");
    // That was the only step.
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
    EXPECT_FALSE(layerOf(*screen)->backgroundBitmapData());
}

TEST_F(PosterScreenTest, ASavedPictureReopensWithItsPrintAndPaintAndNothingToStepBack) {
    // A saved picture as the snapshot manager stores it: the print, and the paint over it.
    auto screen = openScreen<PosterScreen>();
    // This first screen is opened only to learn the size of the canvas, which the files made below
    // must have.
    const display::Rect bounds = canvasOf(*screen)->defaultBounds();
    navigator()->popToRoot();
    advance(1);
    display::BitmapData print(int(bounds.width), int(bounds.height), false, 0xFF969696);
    display::BitmapData paint(int(bounds.width), int(bounds.height), true, 0);
    // Unlike the print, the paint is a transparent bitmap, so the alpha is given along with the
    // colour.
    paint.fillRect({0, 0, 100, 100}, 0xFF000000 | Yellow);
    auto record = std::make_shared<DrawingCanvasSnapshot>();
    record->init();
    record->backgroundBitmapDataFile = BitmapDataUtil::saveToFile(print, Constants::ContentFolder);
    record->drawingBitmapDataFile = BitmapDataUtil::saveToFile(paint, Constants::ContentFolder);
    // The record is stored under its own id, the one openScreen() gets below, and settle() lets
    // outstanding writes finish before the picture is opened.
    store->saveObject(record->id, StoredValue(record));
    settle();

    screen = openScreen<PosterScreen>(record->id);
    const auto layer = layerOf(*screen);
    ASSERT_TRUE(layer->backgroundBitmapData());
    EXPECT_EQ(layer->backgroundBitmapData()->getPixels(), print.getPixels());
    EXPECT_EQ(layer->currentDrawingBitmapData()->getPixels(), paint.getPixels());
    EXPECT_FALSE(canvasOf(*screen)->state()->dirty());
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "enabled"));
    // An enabled brush is not enough: no colour has been picked on this screen yet, so a tap
    // leaves no paint.
    EXPECT_FALSE(paints(*screen));

    // Yellow over grey 150: the multiplied yellow shows where the paint is.
    const display::Point corner = canvasOf(*screen)->localToGlobal({5, 5});
    // Multiplied channel by channel: red 255 x 150 / 255 = 150 (0x96), green 230 x 150 / 255 = 135
    // (0x87), blue 0.
    EXPECT_EQ(pixel(corner), 0x968700u);
    pickColour(*screen);
    EXPECT_TRUE(paints(*screen));
    // The paint as it was is read back from the step's file once that is written.
    settle();
    tapItem(*screen, "stepBack");
    EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "dimmed"));
    // Stepping back ends at the paint as it was loaded, not at an empty bitmap.
    EXPECT_EQ(layer->currentDrawingBitmapData()->getPixels(), paint.getPixels());
}

TEST_F(PosterScreenTest, APictureWhosePrintOrPaintIsLostReopensWithItsJpegAsThePrint) {
    auto screen = openScreen<PosterScreen>();
    const display::Rect bounds = canvasOf(*screen)->defaultBounds();
    navigator()->popToRoot();
    advance(1);
    // The picture as it was saved: paint over the print, in one JPEG.
    display::BitmapData whole(int(bounds.width), int(bounds.height), false, 0xFF969696);
    // The square has its colour as seen, yellow already multiplied with the grey, because a JPEG
    // holds print and paint in one layer.
    whole.fillRect({0, 0, 100, 100}, 0xFF968700);
    display::BitmapData print(int(bounds.width), int(bounds.height), false, 0xFF969696);
    display::BitmapData paint(int(bounds.width), int(bounds.height), true, 0);
    paint.fillRect({0, 0, 100, 100}, 0xFF000000 | Yellow);
    // Losing either file has the same result: the JPEG becomes the print and the paint starts
    // empty, even if the other file can still be read.
    for (const char* lost : {"print", "paint"}) {
        SCOPED_TRACE(lost);
        auto record = std::make_shared<DrawingCanvasSnapshot>();
        record->init();
        record->picture = BitmapDataUtil::saveToFile(whole, Constants::ContentFolder, {}, "jpg");
        record->backgroundBitmapDataFile = BitmapDataUtil::saveToFile(print, Constants::ContentFolder);
        record->drawingBitmapDataFile = BitmapDataUtil::saveToFile(paint, Constants::ContentFolder);
        store->saveObject(record->id, StoredValue(record));
        settle();
        // Both files are written whole first; the settle() above makes sure of that, so that the
        // cut below is not undone by a late write.
        const auto& file =
            std::string(lost) == "print" ? record->backgroundBitmapDataFile : record->drawingBitmapDataFile;
        // At 1000 bytes the file still exists but is far too short for the pixels of a whole
        // canvas.
        std::filesystem::resize_file(storage / Constants::ContentFolder / *file, 1000);

        screen = openScreen<PosterScreen>(record->id);
        const auto layer = layerOf(*screen);
        ASSERT_TRUE(layer->backgroundBitmapData());
        // The JPEG already shows the paint. Laid over it a second time, the yellow would take the
        // green at (5, 5) from 135 down to about 122, outside the tolerance below.
        EXPECT_EQ(paintedPixels(*layer->currentDrawingBitmapData()), 0u);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_EQ(toolStates(*screen), states("enabled", "enabled", "enabled"));
        // The first point lies in the painted square, the second on the bare print. JPEG is lossy,
        // so each channel may be off by up to 6.
        for (const display::Point at : {display::Point{5, 5}, display::Point{300, 300}}) {
            const std::uint32_t expected = whole.getPixel(int(at.x), int(at.y));
            const std::uint32_t shown = pixel(canvasOf(*screen)->localToGlobal(at));
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((shown >> shift) & 0xFF), int((expected >> shift) & 0xFF), 6) << at.x;
        }
        navigator()->popToRoot();
        advance(1);
    }
}

TEST_F(PosterScreenTest, SavingKeepsThePrintAndThePaintAsRawPixelsOfTheCanvasSize) {
    // With a photo, both bitmaps are saved; after a cancelled picker there is paint but no print,
    // and the record must then name no background file.
    for (bool withPhoto : {true, false}) {
        SCOPED_TRACE(withPhoto ? "a print" : "the white canvas");
        start({});
        kestrel::Kestrel::locator()->Register<FakeMediaService, kestrel::IMediaService>();
        auto screen = openScreen<PosterScreen>();
        tap(*toolOf(*screen, "gallery"));
        if (withPhoto)
            deliver(photo());
        else
            media().cancel();
        pickColour(*screen);
        ASSERT_TRUE(paints(*screen));
        const auto layer = layerOf(*screen);
        // The pixels are copied out before the screen is left, to be compared with what comes back
        // from the files.
        const auto paint = layer->currentDrawingBitmapData()->getPixels();
        const auto print =
            withPhoto ? layer->backgroundBitmapData()->getPixels() : std::vector<std::uint8_t>();
        const display::Rect bounds = canvasOf(*screen)->defaultBounds();

        tapItem(*screen, "home");
        // The first answer agrees to save and gives the name, the second closes the dialog that
        // follows; settle() then lets the files and the record be written.
        answer(true, "Mi póster");
        ASSERT_EQ(dialogs().size(), 1u);
        answer(true);
        settle();

        const auto list = gallery();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->screen, "PosterScreen");
        const auto record = store->getObject(list[0]->id).record<DrawingCanvasSnapshot>();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->name, "Mi póster");
        ASSERT_EQ(record->backgroundBitmapDataFile.has_value(), withPhoto);
        ASSERT_TRUE(record->drawingBitmapDataFile);
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
            {*record->drawingBitmapDataFile, paint}};
        if (withPhoto) files.emplace_back(*record->backgroundBitmapDataFile, print);
        for (const auto& [file, pixels] : files) {
            SCOPED_TRACE(file);
            // Four bytes for each pixel after the header, with no compression: a canvas of 10 x 10
            // would take the header and 400 bytes. A size that differs means another format or a
            // bitmap that is not the canvas's size.
            EXPECT_EQ(std::filesystem::file_size(storage / Constants::ContentFolder / file),
                      BitmapDataUtil::RawHeaderBytes +
                          std::uintmax_t(bounds.width) * std::uintmax_t(bounds.height) * 4);
            // Read back at the canvas's size, the pixels have to match byte for byte, which rules
            // out any scaling or lossy step on the way.
            EXPECT_EQ(
                BitmapDataUtil::getFromByteArrayFile(Constants::ContentFolder, file, bounds)->getPixels(),
                pixels);
        }
    }
}

TEST_F(PosterScreenTest, LeavingReleasesTheMediaService) {
    auto screen = openScreen<PosterScreen>();
    tap(*toolOf(*screen, "camera"));
    // The count is static and runs on from test to test, so only its growth by one is checked. The
    // screen is left with the camera view still open.
    const int before = FakeMediaService::disposals;
    navigator()->popToRoot();
    advance(1);
    EXPECT_EQ(FakeMediaService::disposals, before + 1);
}

}  // namespace
}  // namespace smudge::testing
