/*
 * Drives DeviceMediaService on a fake platform, where the test decides which cameras and system
 * screens exist and answers for them. Each test asks for a picture, then taps the shutter or
 * dispatches an outcome on the open fake prompt, and reads what the service announced from the
 * fixture's records. Pictures from files pass through the real image loader, so those tests must
 * call settle() before they look at the result.
 */
#include "kestrel/media/DeviceMediaService.h"

#include "host/UiThread.h"
#include "kestrel/media/FakeMediaPlatform.h"
#include "kestrel/media/KestrelCameraUi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace kestrel::test {
namespace {

// File names are appended directly, so the closing slash has to stay.
const std::string Photos = std::string(SMUDGE_SOURCE_DIR) + "/tests/host/media/photos/";

class DeviceMediaServiceTest : public FakeMediaFixture {
protected:
    // The service goes first, while the fake platform is still installed; the base class then
    // takes the platform away. Tests that never call makeService() leave the pointer null.
    void TearDown() override {
        if (service) service->dispose();
        FakeMediaFixture::TearDown();
    }

    // A service from the locator, as its users get it, with every outcome recorded.
    DeviceMediaService& makeService() {
        // A further call replaces the service but keeps the records, so a test that calls this in
        // a loop has to clear them itself. The subscribers write into the fixture.
        service = std::make_shared<DeviceMediaService>();
        service->onBitmapData.subscribe(
            [this](std::shared_ptr<display::BitmapData> b) { bitmaps.push_back(b); });
        service->onError.subscribe([this](const MediaErrorEvent& e) { errors.push_back(e); });
        service->onCancelled.subscribe([this] { ++cancellations; });
        return *service;
    }

    // The view is looked for among the canvas's children, so null means that no camera view is
    // showing; the tests use this to check that it was closed.
    std::shared_ptr<KestrelCameraUi> liveView() const {
        for (auto& child : canvas->children())
            if (auto view = std::dynamic_pointer_cast<KestrelCameraUi>(child)) return view;
        return nullptr;
    }

    // A timeout is a fatal failure, but ASSERT leaves only this function: the calling test runs on
    // to its own checks.
    static void settle() { ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20))); }

    std::shared_ptr<DeviceMediaService> service;
    std::vector<std::shared_ptr<display::BitmapData>> bitmaps;
    std::vector<MediaErrorEvent> errors;
    int cancellations = 0;
};

TEST_F(DeviceMediaServiceTest, ACameraIsSupportedByUsableDevicesOrTheSystemCamera) {
    struct Case {
        bool devicesSupported;
        bool anyListed;
        bool systemCamera;
        bool expected;
    };
    // Devices count only when they are both supported and listed, while a system camera is enough
    // by itself. The third case lists two cameras on a platform that does not support them, and
    // expects no.
    const Case cases[] = {
        {true, true, false, true},  {true, false, false, false}, {false, true, false, false},
        {false, false, true, true}, {true, false, true, true},
    };
    for (const auto& c : cases) {
        platform->devicesSupported = c.devicesSupported;
        platform->devices =
            c.anyListed ? FakeMediaPlatform::frontAndBack() : std::vector<host::CameraDevice>{};
        platform->systemCamera = c.systemCamera;
        EXPECT_EQ(DeviceMediaService().isCameraSupported(), c.expected)
            << c.devicesSupported << c.anyListed << c.systemCamera;
    }
    platform->photoLibrary = false;
    EXPECT_FALSE(DeviceMediaService().isGallerySupported());
}

TEST_F(DeviceMediaServiceTest, TakingAPictureWithoutAnyCameraThrows) {
    // Devices are still supported and the system camera is off by default, so emptying the list
    // removes the last way to take a picture.
    platform->devices.clear();
    auto& media = makeService();
    try {
        media.takePicture(true);
        FAIL() << "no error thrown";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Camera not supported");
    }
}

TEST_F(DeviceMediaServiceTest, WithoutACustomViewOrSystemCameraItReportsCameraUiError) {
    // Front and back cameras are listed here, so a camera does count as supported and nothing is
    // thrown; what is lacking is a view to show it in, and that is reported as an event.
    makeService().takePicture();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, "CameraUiError");
    EXPECT_EQ(errors[0].text,
              "CameraUI is not supported. You must call useCustomCameraUi() before taking pictures");
}

TEST_F(DeviceMediaServiceTest, WithoutAPhotoLibraryChoosingReportsGalleryError) {
    platform->photoLibrary = false;
    makeService().choosePicture();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, "GalleryError");
    EXPECT_EQ(errors[0].text, "Picture gallery is not supported");
    // The fake picker sets this pointer while it lives, so null shows that none was left open.
    EXPECT_EQ(platform->openPicker, nullptr);
}

TEST_F(DeviceMediaServiceTest, UsableDevicesShowTheCustomViewAndNeverTheSystemCamera) {
    platform->systemCamera = true;
    makeService().tryUseCustomCameraUi(canvas, display::Rect{0, 0, 400, 300}).takePicture(true);
    auto view = liveView();
    ASSERT_TRUE(view);
    EXPECT_EQ(platform->openSystemCamera, nullptr);
    EXPECT_EQ(view->camera()->device().position, host::CameraPosition::Front);
}

TEST_F(DeviceMediaServiceTest, TheShutterPictureComesThroughTheService) {
    makeService().tryUseCustomCameraUi(canvas, display::Rect{0, 0, 400, 300}).takePicture(true);
    auto view = liveView();
    ASSERT_TRUE(view);
    tapOn(*shutterOf(*view));
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->width(), 400);
    // The fake camera films one flat colour, so a single pixel, here the centre of 400 x 300,
    // tells which camera the picture came from.
    EXPECT_EQ(bitmaps[0]->getPixel32(200, 150), FakeMediaPlatform::FrontColour);
    EXPECT_FALSE(liveView());
}

// Busy, not allowed or unplugged: the child would see a black view and take a black picture.
TEST_F(DeviceMediaServiceTest, ACameraThatCannotFilmClosesTheViewAsACameraProblem) {
    // Cameras opened from now on dispatch failed from within start() and never film a frame.
    platform->camerasFail = true;
    makeService().tryUseCustomCameraUi(canvas, display::Rect{0, 0, 400, 300}).takePicture(true);
    // Two clock steps of 25 ms pass before the view is expected to be gone.
    advance(0.05);
    EXPECT_FALSE(liveView());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, DeviceMediaService::CameraUiError);
    EXPECT_TRUE(bitmaps.empty());
    ASSERT_FALSE(platform->opened.empty());
    // The platform's own list holds the one reference left; a higher count would mean that
    // something still keeps the camera.
    EXPECT_EQ(platform->opened.back().use_count(), 1) << "the camera is let go";
}

TEST_F(DeviceMediaServiceTest, UnusableDevicesFallBackToTheSystemCameraEvenWithACustomView) {
    platform->devicesSupported = false;
    platform->systemCamera = true;
    makeService().tryUseCustomCameraUi(canvas, display::Rect{0, 0, 400, 300}).takePicture();
    EXPECT_FALSE(liveView());
    ASSERT_NE(platform->openSystemCamera, nullptr);
    EXPECT_TRUE(platform->openSystemCamera->opened);

    // The test plays the system camera here and hands over a file, whose loading has to settle
    // before the bitmap is counted.
    platform->openSystemCamera->onMedium.dispatch(host::Medium::available(Photos + "quarters.png"));
    settle();
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->width(), 48);
}

TEST_F(DeviceMediaServiceTest, AChosenPictureArrivesWhetherHandedOverAtOnceOrLater) {
    for (bool later : {false, true}) {
        bitmaps.clear();
        makeService().choosePicture();
        ASSERT_NE(platform->openPicker, nullptr);
        EXPECT_TRUE(platform->openPicker->opened);
        // Either the medium has its path when it is dispatched, or it is handed over without one
        // and the path arrives afterwards; both must end in exactly one bitmap.
        auto medium = later ? host::Medium::later() : host::Medium::available(Photos + "orientation-3.jpg");
        platform->openPicker->onMedium.dispatch(medium);
        if (later) medium->arrive(Photos + "orientation-3.jpg");
        settle();
        ASSERT_EQ(bitmaps.size(), 1u) << later;
        // Upright: the red quarter at the top left.
        EXPECT_EQ(bitmaps[0]->getPixel(5, 5) & 0xF00000, 0xF00000u) << later;
        // Ends this round's service before makeService() replaces it, since TearDown disposes only
        // the last one.
        service->dispose();
    }
}

TEST_F(DeviceMediaServiceTest, APictureThatCannotBeReadIsALoadError) {
    makeService().choosePicture();
    platform->openPicker->onMedium.dispatch(host::Medium::available(Photos + "truncated.jpg"));
    settle();
    EXPECT_TRUE(bitmaps.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, DeviceMediaService::LoadError);
    // A listener can tell a bad file from a missing camera or gallery only while the three types
    // differ.
    EXPECT_NE(errors[0].type, DeviceMediaService::CameraUiError);
    EXPECT_NE(errors[0].type, DeviceMediaService::GalleryError);
    EXPECT_EQ(errors[0].text, "");
}

TEST_F(DeviceMediaServiceTest, FailuresOfTheSystemScreensArePassedOnAsTheyCame) {
    // With the devices off and the system camera on, takePicture() opens a prompt that the test
    // can answer.
    platform->devicesSupported = false;
    platform->systemCamera = true;
    auto& media = makeService();
    media.takePicture();
    platform->openSystemCamera->onError.dispatch({"error", "Camera in use"});
    media.choosePicture();
    platform->openPicker->onError.dispatch({"ioError", "Library unreachable"});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].type, "error");
    EXPECT_EQ(errors[0].text, "Camera in use");
    EXPECT_EQ(errors[1].type, "ioError");
    EXPECT_EQ(errors[1].text, "Library unreachable");
}

TEST_F(DeviceMediaServiceTest, ClosingASystemScreenLogsAndAnnouncesACancellation) {
    platform->devicesSupported = false;
    platform->systemCamera = true;
    auto& media = makeService();
    ::testing::internal::CaptureStderr();
    media.takePicture();
    platform->openSystemCamera->onCancelled.dispatch();
    media.choosePicture();
    platform->openPicker->onCancelled.dispatch();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(cancellations, 2);
    // The whole of stderr is compared, one line for each closed screen, so any other output during
    // the capture fails the test too.
    EXPECT_EQ(log, "onBrowseCancelled\nonBrowseCancelled\n");
}

TEST_F(DeviceMediaServiceTest, ChoosingWhileTheCameraViewIsLiveClosesItQuietly) {
    auto& media = makeService();
    media.tryUseCustomCameraUi(canvas, display::Rect{0, 0, 400, 300}).takePicture(true);
    ASSERT_TRUE(liveView());
    media.choosePicture();
    EXPECT_FALSE(liveView());
    // The fake clears started only in stop(), so this shows that the camera was stopped as well as
    // its view removed.
    EXPECT_FALSE(platform->opened.back()->started);
    // Switching from camera to gallery is no cancellation; only closing the picker below counts as
    // one.
    EXPECT_EQ(cancellations, 0);
    platform->openPicker->onCancelled.dispatch();
    EXPECT_EQ(cancellations, 1);
}

TEST_F(DeviceMediaServiceTest, CancelAnnouncesOnceEvenWithNothingOpen) {
    makeService().cancel();
    EXPECT_EQ(cancellations, 1);
}

TEST_F(DeviceMediaServiceTest, CancelClosesWhatIsOpenAndIgnoresItsLateOutcome) {
    auto& media = makeService();
    media.choosePicture();
    media.cancel();
    // The fake prompt clears this pointer in its destructor, so null means that the service has
    // let the picker go.
    EXPECT_EQ(platform->openPicker, nullptr);
    EXPECT_EQ(cancellations, 1);

    media.choosePicture();
    // The file is already handed over when cancel() comes, and settle() then gives the loader time
    // to finish: even so, no bitmap may be announced.
    platform->openPicker->onMedium.dispatch(host::Medium::available(Photos + "quarters.png"));
    media.cancel();
    settle();
    EXPECT_TRUE(bitmaps.empty());
}

TEST_F(DeviceMediaServiceTest, DisposeForgetsSubscribersAndClosesTheView) {
    auto& media = makeService();
    media.tryUseCustomCameraUi(canvas, display::Rect{0, 0, 400, 300}, nullptr, nullptr, "camera")
        .takePicture();
    media.dispose();
    EXPECT_FALSE(liveView());
    // Counts cannot be negative, so a sum of zero means that none of the three events has a
    // subscriber left.
    EXPECT_EQ(media.onBitmapData.subscriberCount() + media.onError.subscriberCount() +
                  media.onCancelled.subscriberCount(),
              0u);
    // Cancelling normally announces even with nothing open, so a count still at zero confirms that
    // the subscribers are gone.
    media.cancel();
    EXPECT_EQ(cancellations, 0);
}

}  // namespace
}  // namespace kestrel::test
