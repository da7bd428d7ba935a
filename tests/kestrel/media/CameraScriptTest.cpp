// The camera view and the photo picker driven as a headless script drives the app: synthetic
// front and back cameras, taps on the stage, and the script's answers to the picker.
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "host/ScriptRunner.h"
#include "host/media/HostMediaPlatform.h"
#include "kestrel/ShellFixture.h"
#include "kestrel/media/DeviceMediaService.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrel::test {
namespace {

const std::string Photos = std::string(SMUDGE_SOURCE_DIR) + "/tests/host/media/photos/";

class CameraScriptTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        host::HostMediaPlatform::Settings settings;
        settings.syntheticCameras = {{host::CameraPosition::Front, host::CameraPosition::Back}};
        settings.scriptedPicker = true;
        // The platform goes in before the service is registered and fetched, so the service meets
        // the synthetic cameras from its first use.
        host::IMediaPlatform::install(std::make_shared<host::HostMediaPlatform>(settings));
        Kestrel::locator()->Register<DeviceMediaService, IMediaService>();

        canvas = std::make_shared<display::Sprite>();
        canvas->graphics().beginFill(0xFFFFFF);
        canvas->graphics().drawRect(0, 0, 863, 658);
        canvas->graphics().endFill();
        canvas->setPosition(130, 80);
        root->addChild(canvas);

        media = Kestrel::locator()->GetService<IMediaService>();
        // A new picture replaces the one before it, and null means that none has arrived yet.
        media->onBitmapData.subscribe([this](std::shared_ptr<display::BitmapData> b) { received = b; });
        media->onCancelled.subscribe([this] { ++cancellations; });

        host::ScriptHooks hooks;
        // The hook moves the main juggler by the milliseconds the runner passes, so tweens follow
        // script time and not the wall clock.
        hooks.advanceClock = [](double ms) { motion::Juggler::main().advance(ms); };
        runner = std::make_unique<host::ScriptRunner>(*stage, hooks);
    }

    void TearDown() override {
        // The reverse of SetUp: the service closes while its platform and the stage are still
        // there, and the base class goes last.
        media->dispose();
        host::IMediaPlatform::install(nullptr);
        ShellFixture::TearDown();
    }

    // The runner is kept between calls, so a test can send several scripts in turn to the same
    // stage.
    host::ScriptRunner::Result run(const std::string& script) {
        std::istringstream in(script);
        return runner->run(in);
    }

    static std::string shot(const std::string& name) { return ::testing::TempDir() + name; }

    // Which of the synthetic cameras filmed a picture: the front one films warm colours.
    static std::string filmedBy(const display::BitmapData& picture) {
        // Sums red and blue over every seventh pixel each way; an 863 x 658 picture gives 124 x 94
        // samples. Equal sums, as in a grey picture, count as back.
        long long red = 0, blue = 0;
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7) {
                std::uint32_t p = picture.getPixel(x, y);
                red += (p >> 16) & 0xFF;
                blue += p & 0xFF;
            }
        return red > blue ? "front" : "back";
    }

    std::shared_ptr<display::Sprite> canvas;
    std::shared_ptr<IMediaService> media;
    std::unique_ptr<host::ScriptRunner> runner;
    std::shared_ptr<display::BitmapData> received;
    int cancellations = 0;
};

TEST_F(CameraScriptTest, SwitchThenShutterHandsOverTheSyntheticPictureAtTheBoundsSize) {
    auto switchButton = std::make_shared<display::Sprite>();
    switchButton->setName("switch");
    switchButton->graphics().beginFill(0x333333);
    switchButton->graphics().drawCircle(0, 0, 30);
    switchButton->graphics().endFill();
    // The view starts on the front camera because takePicture(true) prefers it. The script taps
    // the switch once before the shutter, so the picture must come from the back camera, and its
    // last line checks that the view has closed.
    media->tryUseCustomCameraUi(canvas, display::Rect{0, 0, 863, 658}, nullptr, switchButton, "camera")
        .takePicture(true);

    auto result =
        run("wait 1000\n"
            "shot " +
            shot("camera-front.png") +
            "\n"
            "tap name=switch\n"
            "wait 1000\n"
            "shot " +
            shot("camera-back.png") +
            "\n"
            "tap name=shutter\n"
            "expect-none class=KestrelCameraUi\n");
    ASSERT_TRUE(result.ok) << result.line << ": " << result.reason;
    ASSERT_TRUE(received);
    EXPECT_EQ(received->width(), 863);
    EXPECT_EQ(received->height(), 658);
    EXPECT_EQ(filmedBy(*received), "back");
}

TEST_F(CameraScriptTest, TheScriptAnswersThePicker) {
    media->choosePicture();
    // Loading goes on after the pick has been answered, so the script settles before the test
    // looks at the picture.
    auto result = run("pick " + Photos + "huge-48mp.jpg\nsettle\n");
    ASSERT_TRUE(result.ok) << result.line << ": " << result.reason;
    ASSERT_TRUE(received);
    // The sideways 48-megapixel photo, upright and no larger than it takes to cover the screen.
    EXPECT_EQ(received->width(), 1024);
    EXPECT_EQ(received->height(), 768);
    EXPECT_EQ(cancellations, 0);
    auto shown = std::make_shared<display::Bitmap>(received, true);
    // 863 / 1024 is about 0.843, so the picture shows 863 wide and about 647 high, within the
    // canvas height of 658.
    shown->setScale(863.0 / 1024);
    canvas->addChild(shown);
    result = run("shot " + shot("picked-photo.png") + "\n");
    ASSERT_TRUE(result.ok) << result.reason;

    // A picker can be opened again after a finished pick; dismissing this one takes the count from
    // 0 to 1.
    media->choosePicture();
    result = run("pick cancel\n");
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(cancellations, 1);
}

TEST_F(CameraScriptTest, APickWithNoOpenPickerFailsTheScriptAtItsLine) {
    auto result = run("wait 25\n# nothing is open\npick cancel\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.reason, "pick with no open photo picker");
}

}  // namespace
}  // namespace kestrel::test
