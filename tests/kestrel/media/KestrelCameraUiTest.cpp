/*
 * Launches the camera view on the fixture's canvas over fake cameras and checks its layout, choice
 * of camera, capture and closing. The view adds itself to the canvas on launch, with the video as
 * its first child and the shutter as its second. Each fake camera films one flat colour, so a
 * single pixel tells which frame was captured. Taps go through the stage and therefore reach
 * whatever lies on top at that point.
 */
#include "kestrel/media/KestrelCameraUi.h"

#include "display/BitmapData.h"
#include "kestrel/media/FakeMediaPlatform.h"
#include "kestrel/media/VideoView.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

// The Poster canvas of a 1024 x 768 tablet.
const display::Rect CanvasBounds{0, 0, 863, 658};

class KestrelCameraUiTest : public FakeMediaFixture {
protected:
    // A 40 x 40 square button centred on its origin.
    static std::shared_ptr<display::Sprite> squareButton() {
        auto button = std::make_shared<display::Sprite>();
        button->graphics().beginFill(0x00FF00);
        button->graphics().drawRect(-20, -20, 40, 40);
        button->graphics().endFill();
        return button;
    }

    // The null shutter asset makes the view draw its default one. Without a switch button a tap on
    // the picture itself changes the camera. The container, bounds and assets are set before
    // launch, which builds the view from them.
    std::shared_ptr<KestrelCameraUi> launch(bool preferFront,
                                            std::shared_ptr<display::DisplayObject> switchButton = nullptr) {
        auto view = std::make_shared<KestrelCameraUi>();
        view->setParentContainer(canvas)
            .setParentBounds(CanvasBounds)
            .setTakePictureButtonAsset(nullptr)
            .setToggleCameraButtonAsset(std::move(switchButton))
            .launch(preferFront);
        return view;
    }
};

// The big tablet magnifies the Poster canvas twice; on screen the buttons take the same share of
// the picture as on the 1024 x 768 tablet.
TEST_F(KestrelCameraUiTest, ButtonsTakeTheSameShareOfThePictureOnEveryTablet) {
    struct Case {
        int width, height;
        double dpi;
        double canvasScale;
    };
    // Both devices are about 7.8 x 5.8 inches, since 1024 / 132 equals 2048 / 264. The second has
    // twice the pixels each way, and its canvas scale doubles with them.
    const Case cases[] = {{1024, 768, 132, 1}, {2048, 1536, 264, 2}};
    for (const auto& c : cases) {
        measureDevice(c.width, c.height, c.dpi);
        canvas->setScale(c.canvasScale);
        auto button = squareButton();
        auto view = launch(true, button);
        auto shutter = shutterOf(*view);
        // In the canvas's units, whatever the device.
        EXPECT_NEAR(shutter->height(), 2 * 51.6096, 0.01) << c.width;
        EXPECT_NEAR(shutter->x(), 431.5, 0.01);
        // The radius is 0.56 x 0.12 x 768 = 51.6096 and the margin below is 25, so the centre lies
        // at 658 - 25 - 51.6096 = 581.3904.
        EXPECT_NEAR(shutter->y(), 581.3904, 0.01) << c.width;
        // 0.08 x 768 = 61.44, so the 40 unit square is scaled by 1.536.
        EXPECT_NEAR(button->height(), 61.44, 0.01) << c.width;
        EXPECT_NEAR(button->scaleX(), button->scaleY(), 1e-9);
        // Half the height, 30.72, plus a margin of 25 from the top.
        EXPECT_NEAR(button->y(), 55.72, 0.01) << c.width;
        EXPECT_NEAR(863 - (button->x() + button->width() / 2), 25, 0.01) << c.width;
        // On screen: the device height's share, once.
        EXPECT_NEAR(shutter->getBounds(stage.get()).height, 2 * 0.56 * 0.12 * c.height, 0.01) << c.width;
        // On the larger tablet this is 0.08 x 1536 = 122.88, or 61.44 canvas units times the
        // canvas scale of 2. Sizing by the device's own height and then scaling again would give
        // 245.76.
        EXPECT_NEAR(button->getBounds(stage.get()).height, 0.08 * c.height, 0.01) << c.width;
        view->dispose();
    }
}

TEST_F(KestrelCameraUiTest, TheDefaultShutterIsTwoGreyDiscsWithAShadow) {
    auto view = launch(true);
    auto shutter = std::dynamic_pointer_cast<display::Sprite>(shutterOf(*view));
    ASSERT_TRUE(shutter);
    // The width is that of the outer disc alone; the shadow does not add to it.
    EXPECT_NEAR(shutter->width(), 2 * 0.56 * 92.16, 0.01);
    ASSERT_EQ(shutter->filters().size(), 1u);
    auto shadow = std::get<display::DropShadowFilter>(shutter->filters()[0]);
    EXPECT_EQ(shadow, (display::DropShadowFilter{5, 90, 0x000000, 0.6, 4, 4, 1, 2}));
    // The inner disc is the light grey one.
    display::BitmapData pixels(200, 200);
    // The shutter's origin is its centre, so this shift puts it in the middle of the bitmap, where
    // a radius of 51.6 fits on every side.
    auto at = display::Matrix::translation(100, 100);
    pixels.draw(*shutter, &at);
    EXPECT_EQ(pixels.getPixel(100, 100), 0xCCCCCCu);
    // 47 above the centre is inside the outer radius of 51.6 but beyond the inner disc, so the
    // white ring shows.
    EXPECT_EQ(pixels.getPixel(100, 100 - 47), 0xFFFFFFu);
}

TEST_F(KestrelCameraUiTest, TheViewLiesOnTopOfTheCanvasAtTheBoundsSize) {
    // A child that is there before the launch must end up below the view.
    canvas->addChild(squareButton());
    auto view = launch(true);
    EXPECT_EQ(canvas->getChildIndex(*view), canvas->numChildren() - 1);
    auto video = std::dynamic_pointer_cast<VideoView>(view->getChildAt(0));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->bitmapData()->width(), 863);
    EXPECT_EQ(video->bitmapData()->height(), 658);
}

TEST_F(KestrelCameraUiTest, OneCameraOffersNoSwitch) {
    platform->devices = {{"Only camera", host::CameraPosition::Back}};
    auto button = squareButton();
    auto view = launch(true, button);
    // The button was handed over, but with one camera the view never adds it.
    EXPECT_EQ(button->parent(), nullptr);
    tap(300, 200);  // on the picture
    // The fake records each camera it hands out, so one entry shows that the tap did not take
    // another.
    EXPECT_EQ(platform->opened.size(), 1u);
    // No front camera: the default one films.
    EXPECT_EQ(view->camera()->device().name, "Only camera");
}

TEST_F(KestrelCameraUiTest, TheSwitchTogglesBetweenFrontAndBack) {
    auto position = [](const KestrelCameraUi& v) { return v.camera()->device().position; };
    using host::CameraPosition;
    auto button = squareButton();
    auto view = launch(true, button);
    EXPECT_EQ(position(*view), CameraPosition::Front);
    // The canvas sits at 100, 60, so this is its point 200, 140, well away from the shutter and
    // the switch.
    tap(300, 200);  // the picture does not switch while a button does
    EXPECT_EQ(position(*view), CameraPosition::Front);
    tapOn(*button);
    EXPECT_EQ(position(*view), CameraPosition::Back);
    // The first entry is the front camera of the launch, which must stop when the other takes
    // over.
    EXPECT_FALSE(platform->opened[0]->started);
    tapOn(*button);
    EXPECT_EQ(position(*view), CameraPosition::Front);
    view->dispose();

    auto byPicture = launch(false);
    EXPECT_EQ(position(*byPicture), CameraPosition::Back);
    tap(300, 200);
    EXPECT_EQ(position(*byPicture), CameraPosition::Front);
}

TEST_F(KestrelCameraUiTest, EachCameraFilmsAtTheBoundsSizeWithFullQuality) {
    ::testing::internal::CaptureStderr();
    auto view = launch(false);
    std::string log = ::testing::internal::GetCapturedStderr();
    // launch(false) asks for the back camera, so the front one is logged without a match before
    // the second one fits.
    EXPECT_EQ(log,
              "camera found with name: Front camera at index: 0 and position: front. Match: false\n"
              "camera found with name: Back camera at index: 1 and position: back. Match: true\n");
    auto& camera = *platform->opened.back();
    EXPECT_EQ(camera.bandwidth, 0);
    EXPECT_EQ(camera.pictureQuality, 100);
    EXPECT_EQ(camera.modeWidth, 863);
    EXPECT_EQ(camera.modeHeight, 658);
    EXPECT_EQ(camera.framesPerSecond, 24);
}

TEST_F(KestrelCameraUiTest, TheShutterCapturesThePictureAsShownWithoutTheButtons) {
    auto button = squareButton();
    auto view = launch(true, button);
    int clicks = 0;
    std::shared_ptr<display::BitmapData> picture;
    view->onTakePhotoButtonCliked.subscribe([&] {
        ++clicks;
        // The click must be announced before the picture arrives, so picture is still null here.
        EXPECT_FALSE(picture);
    });
    view->onBitmapData.subscribe([&](std::shared_ptr<display::BitmapData> b) { picture = b; });
    int canvasTaps = 0;
    // Counts taps that get out of the view to the canvas behind it; there must be none.
    canvas->addEventListener(display::EventType::Click, [&](display::Event&) { ++canvasTaps; });
    // This colour differs from the one filmed at launch, so the capture has to take the current
    // frame and not the first.
    platform->opened.back()->film(0xFF30A030);

    auto shutter = shutterOf(*view);
    tapOn(*shutter);
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 863);
    EXPECT_EQ(picture->height(), 658);
    // The live frame, filling the bounds, and no shutter or switch over it.
    for (auto p : {display::Point{431, 581}, display::Point{838 - 20, 55}, display::Point{0, 0},
                   display::Point{862, 657}})
        EXPECT_EQ(picture->getPixel32(int(p.x), int(p.y)), 0xFF30A030u) << p.x << "," << p.y;
    EXPECT_EQ(canvasTaps, 0);
    // Closed after the capture.
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_FALSE(platform->opened.back()->started);
}

TEST_F(KestrelCameraUiTest, DisposeBeforeLaunchOrTwiceDoesNothing) {
    auto fresh = std::make_shared<KestrelCameraUi>();
    fresh->setParentContainer(canvas);
    // A view that was never launched is not on the canvas yet and has no camera to stop.
    fresh->dispose();
    EXPECT_EQ(canvas->numChildren(), 0);

    auto view = launch(true);
    int captures = 0;
    view->onBitmapData.subscribe([&](std::shared_ptr<display::BitmapData>) { ++captures; });
    // The canvas's screen went away first and emptied it.
    canvas->removeChildren();
    // The view has already lost its parent here, yet it must still stop its camera and drop its
    // children and subscribers.
    view->dispose();
    view->dispose();
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_EQ(view->onBitmapData.subscriberCount(), 0u);
    EXPECT_FALSE(platform->opened.back()->started);
}

}  // namespace
}  // namespace kestrel::test
