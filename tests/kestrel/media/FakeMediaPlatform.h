#pragma once

#include "display/BitmapData.h"
#include "host/media/IMediaPlatform.h"
#include "host/media/ImageFileLoader.h"
#include "kestrel/ShellFixture.h"
#include "kestrel/media/KestrelCameraUi.h"

#include <memory>
#include <vector>

namespace kestrel::test {

// A camera that films one flat colour of its own until the test films another.
class FakeCamera final : public host::ICamera {
public:
    FakeCamera(host::CameraDevice device, std::uint32_t colour)
        : device_(std::move(device)), colour_(colour) {}

    const host::CameraDevice& device() const override { return device_; }
    void setQuality(int bandwidth, int pictureQuality) override {
        this->bandwidth = bandwidth;
        this->pictureQuality = pictureQuality;
    }
    void setMode(int width, int height, double framesPerSecond) override {
        modeWidth = width;
        modeHeight = height;
        this->framesPerSecond = framesPerSecond;
    }
    void start() override {
        if (failsToStart) return failed.dispatch("Camera is in use by another application");
        started = true;
        film(colour_);
    }
    void stop() override { started = false; }
    std::shared_ptr<display::BitmapData> frame() const override { return frame_; }

    void film(std::uint32_t argb) {
        frame_ = std::make_shared<display::BitmapData>(std::max(1, modeWidth / 2),
                                                       std::max(1, modeHeight / 2), false, argb);
        frameChanged.dispatch();
    }

    int bandwidth = -1, pictureQuality = -1, modeWidth = 0, modeHeight = 0;
    double framesPerSecond = 0;
    bool started = false;
    bool failsToStart = false;

private:
    host::CameraDevice device_;
    std::uint32_t colour_;
    std::shared_ptr<display::BitmapData> frame_;
};

// A system screen the test answers; the platform knows it only while it lives.
class FakePrompt final : public host::IMediaPrompt {
public:
    explicit FakePrompt(FakePrompt*& slot) : slot_(slot) { slot_ = this; }
    ~FakePrompt() override {
        if (slot_ == this) slot_ = nullptr;
    }
    void open() override { opened = true; }
    bool opened = false;

private:
    FakePrompt*& slot_;
};

// A device as the test describes it. Pictures are loaded by the app's real loader.
class FakeMediaPlatform final : public host::IMediaPlatform {
public:
    bool devicesSupported = true;
    std::vector<host::CameraDevice> devices;
    bool systemCamera = false;
    bool photoLibrary = true;
    std::vector<std::shared_ptr<FakeCamera>> opened;  // every camera taken, in order
    bool camerasFail = false;                         // every camera taken fails to start
    FakePrompt* openSystemCamera = nullptr;           // while it lives
    FakePrompt* openPicker = nullptr;

    static constexpr std::uint32_t FrontColour = 0xFFE04010;
    static constexpr std::uint32_t BackColour = 0xFF1040E0;

    bool cameraDevicesSupported() const override { return devicesSupported; }
    std::vector<host::CameraDevice> cameras() const override { return devices; }
    std::shared_ptr<host::ICamera> camera(int index) override {
        const auto& d = devices.at(std::size_t(index));
        auto camera = std::make_shared<FakeCamera>(
            d, d.position == host::CameraPosition::Front ? FrontColour : BackColour);
        camera->failsToStart = camerasFail;
        opened.push_back(camera);
        return camera;
    }
    std::shared_ptr<host::ICamera> defaultCamera() override { return devices.empty() ? nullptr : camera(0); }
    bool systemCameraSupported() const override { return systemCamera; }
    std::unique_ptr<host::IMediaPrompt> createSystemCamera() override {
        return std::make_unique<FakePrompt>(openSystemCamera);
    }
    bool photoLibrarySupported() const override { return photoLibrary; }
    std::unique_ptr<host::IMediaPrompt> createPhotoPicker() override {
        return std::make_unique<FakePrompt>(openPicker);
    }
    std::shared_ptr<host::IMediumLoader> createLoader() override {
        return std::make_shared<host::ImageFileLoader>(1024, 768);
    }

    static std::vector<host::CameraDevice> frontAndBack() {
        return {{"Front camera", host::CameraPosition::Front}, {"Back camera", host::CameraPosition::Back}};
    }
};

// The framework started on a tablet whose media platform is a fake with a front and a back
// camera, and a canvas on the stage for the camera view to lie over.
class FakeMediaFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        platform = std::make_shared<FakeMediaPlatform>();
        platform->devices = FakeMediaPlatform::frontAndBack();
        host::IMediaPlatform::install(platform);
        canvas = std::make_shared<display::Sprite>();
        canvas->setPosition(100, 60);
        root->addChild(canvas);
    }

    void TearDown() override {
        host::IMediaPlatform::install(nullptr);
        ShellFixture::TearDown();
    }

    // A tap at the centre of what the object covers on the stage.
    void tapOn(const display::DisplayObject& object) {
        auto centre = object.getBounds(stage.get()).center();
        tap(centre.x, centre.y);
    }

    static std::shared_ptr<display::DisplayObject> shutterOf(const KestrelCameraUi& view) {
        return view.getChildAt(1);
    }

    std::shared_ptr<FakeMediaPlatform> platform;
    std::shared_ptr<display::Sprite> canvas;
};

}  // namespace kestrel::test
