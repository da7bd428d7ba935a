#include "kestrel/media/KestrelCameraUi.h"

#include "display/BitmapData.h"
#include "host/media/IMediaPlatform.h"
#include "kestrel/Device.h"
#include "kestrel/media/VideoView.h"
#include "kestrel/utils/Log.h"
#include "motion/Juggler.h"

#include <cmath>
#include <stdexcept>

namespace kestrel {
namespace {

constexpr double ShutterHeightPercent = 0.12;
// Both radii are fractions of the size got from ShutterHeightPercent: a size of 100 gives circles
// of radius 56 and 46, so the button is 112 across.
constexpr double ShutterOuterRadius = 0.56;
constexpr double ShutterInnerRadius = 0.46;
constexpr double SwitchHeightPercent = 0.08;
constexpr double EdgeMargin = 25;
constexpr double FramesPerSecond = 24;

// A button answers taps as a whole: a tap on any part of it has the button as its target.
void makeWhole(display::DisplayObject& button) {
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&button))
        container->setMouseChildren(false);
}

// How many screen pixels one unit of the container covers; a container shrunk to nothing (in the
// middle of an entrance) counts as unmagnified.
display::Point magnification(const display::DisplayObjectContainer& parent) {
    // The placing code divides by these values, so zero must not get through. A scale of 2 stays
    // 2, while 0 or a negative scale becomes 1.
    auto positive = [](double scale) { return scale > 0 ? scale : 1.0; };
    return {positive(parent.scaleX()), positive(parent.scaleY())};
}

}  // namespace

KestrelCameraUi::KestrelCameraUi() : KestrelCameraUi(host::IMediaPlatform::current()) {}

KestrelCameraUi::KestrelCameraUi(std::shared_ptr<host::IMediaPlatform> platform)
    : platform_(std::move(platform)) {
    if (!platform_) throw std::logic_error("No media platform installed");
}

KestrelCameraUi::~KestrelCameraUi() {
    if (video_) video_->detachCamera();
}

ICustomCameraUi& KestrelCameraUi::setParentContainer(
    std::shared_ptr<display::DisplayObjectContainer> container) {
    parent_ = std::move(container);
    return *this;
}

ICustomCameraUi& KestrelCameraUi::setParentBounds(std::optional<display::Rect> bounds) {
    bounds_ = bounds;
    return *this;
}

ICustomCameraUi& KestrelCameraUi::setTakePictureButtonAsset(std::shared_ptr<display::DisplayObject> button) {
    shutter_ = std::move(button);
    return *this;
}

ICustomCameraUi& KestrelCameraUi::setToggleCameraButtonAsset(std::shared_ptr<display::DisplayObject> button) {
    switch_ = std::move(button);
    return *this;
}

std::shared_ptr<host::ICamera> KestrelCameraUi::camera() const { return video_ ? video_->camera() : nullptr; }

ICustomCameraUi& KestrelCameraUi::launch(bool preferFront) {
    auto parent = parent_.lock();
    if (!parent) throw std::logic_error("The camera view needs a parent container");
    // Without bounds the view covers the container.
    if (!bounds_) bounds_ = parent->getBounds(parent.get());

    auto camera = cameraAt(preferFront ? host::CameraPosition::Front : host::CameraPosition::Back);
    video_ = std::make_shared<VideoView>(int(std::lround(bounds_->width)), int(std::lround(bounds_->height)));
    video_->cameraFailed.subscribe([this](const std::string& reason) { cameraFailed(reason); });
    video_->attachCamera(camera);
    addChildAt(video_, 0);

    if (!shutter_) shutter_ = defaultShutter();
    placeShutter(*parent);
    switchable_ = platform_->cameras().size() > 1;
    if (switchable_ && switch_) placeSwitch(*parent);

    taps_ = addEventListener(display::EventType::Click, [this](display::Event& event) { tapped(event); });
    parent->addChild(shared());
    return *this;
}

std::shared_ptr<display::DisplayObject> KestrelCameraUi::defaultShutter() const {
    double size = Device::heightPercentToPixels(ShutterHeightPercent);
    auto button = std::make_shared<display::Sprite>();
    button->setName("shutter");
    auto& g = button->graphics();
    g.beginFill(0xFFFFFF);
    // Drawn around the origin, because placeShutter positions a button by its centre.
    g.drawCircle(0, 0, ShutterOuterRadius * size);
    g.endFill();
    g.beginFill(0xCCCCCC);
    g.drawCircle(0, 0, ShutterInnerRadius * size);
    g.endFill();
    display::DropShadowFilter shadow;
    shadow.distance = 5;
    shadow.angle = 90;
    shadow.color = 0x000000;
    shadow.alpha = 0.6;
    shadow.blurX = 4;
    shadow.blurY = 4;
    shadow.strength = 1;
    shadow.quality = 2;
    button->setFilters({shadow});
    return button;
}

// Device pixels in the container's units: the buttons keep the size the device height gives them
// on screen, however much the container is magnified.
void KestrelCameraUi::placeShutter(const display::DisplayObjectContainer& parent) {
    makeWhole(*shutter_);
    const display::Point zoom = magnification(parent);
    // In a container magnified by 2 the scale is halved, and the container doubles it back on
    // screen.
    shutter_->setScaleX(shutter_->scaleX() / zoom.x);
    shutter_->setScaleY(shutter_->scaleY() / zoom.y);
    // The bottom edge ends one margin above the view's: bounds 800 high, a shutter 100 high and a
    // margin of 25 after scaling give 800 - 50 - 25 = 725.
    shutter_->setPosition(bounds_->width / 2, bounds_->height - shutter_->height() / 2 -
                                                  Device::scalePixels(EdgeMargin) / zoom.y);
    addChild(shutter_);
}

void KestrelCameraUi::placeSwitch(const display::DisplayObjectContainer& parent) {
    makeWhole(*switch_);
    const display::Point zoom = magnification(parent);
    switch_->setHeight(Device::heightPercentToPixels(SwitchHeightPercent) / zoom.y);
    switch_->setScaleX(switch_->scaleY());
    const double marginX = Device::scalePixels(EdgeMargin) / zoom.x;
    const double marginY = Device::scalePixels(EdgeMargin) / zoom.y;
    // Top right corner, again by the centre: with bounds 600 wide, margins of 25 and a switch 80
    // by 80, x is 600 - 25 - 40 = 535 and y is 40 + 25 = 65.
    switch_->setPosition(bounds_->width - marginX - switch_->width() / 2, switch_->height() / 2 + marginY);
    addChild(switch_);
}

void KestrelCameraUi::tapped(display::Event& event) {
    // The tap ends here: nothing beneath the camera view hears of it.
    event.stopImmediatePropagation();
    auto* target = event.target();
    if (target == shutter_.get()) {
        onTakePhotoButtonCliked.dispatch();
        takePicture();
        return;
    }
    if (switchable_ && target == (switch_ ? switch_.get() : static_cast<display::DisplayObject*>(this))) {
        switchCamera();
        onCameraSwitched.dispatch();
    }
}

void KestrelCameraUi::takePicture() {
    // A listener of the picture may let go of this view.
    auto self = shared();
    // The picture is drawn from this view with its children, so buttons still visible would be in
    // it.
    shutter_->setVisible(false);
    if (switchable_ && switch_) switch_->setVisible(false);
    auto picture = std::make_shared<display::BitmapData>(
        int(std::lround(bounds_->width)), int(std::lround(bounds_->height)), false, 0xFFFFFFFF);
    picture->draw(*this);
    // Dispatched before dispose, which unsubscribes the listeners.
    onBitmapData.dispatch(picture);
    dispose();
}

void KestrelCameraUi::switchCamera() {
    auto current = camera();
    // Anything but a back camera, no camera included, leads to the back.
    bool atBack = current && current->device().position == host::CameraPosition::Back;
    auto next = cameraAt(atBack ? host::CameraPosition::Front : host::CameraPosition::Back);
    video_->attachCamera(next);
}

void KestrelCameraUi::cameraFailed(const std::string& reason) {
    if (closing_) return;
    Log::line("Camera could not film: " + reason);
    // The camera is still telling its failure, and this view may hold it last: closed a moment later.
    closing_ = motion::Juggler::main().delayedCall(0, [this, reason] {
        closing_.reset();
        // A listener may let go of this view.
        auto self = shared();
        onCameraFailed.dispatch(reason);
        dispose();
    });
}

std::shared_ptr<host::ICamera> KestrelCameraUi::cameraAt(host::CameraPosition position) {
    std::shared_ptr<host::ICamera> chosen;
    auto cameras = platform_->cameras();
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        bool match = cameras[i].position == position;
        Log::line("camera found with name: " + cameras[i].name + " at index: " + std::to_string(i) +
                  " and position: " + host::cameraPositionName(cameras[i].position) +
                  ". Match: " + Log::boolean(match));
        if (match) {
            chosen = platform_->camera(int(i));
            break;
        }
    }
    // With no camera at the wanted position the default one serves instead. That may be null too,
    // and then null is returned.
    if (!chosen) chosen = platform_->defaultCamera();
    if (chosen) {
        chosen->setQuality(0, 100);
        chosen->setMode(int(std::lround(bounds_->width)), int(std::lround(bounds_->height)), FramesPerSecond);
    }
    return chosen;
}

void KestrelCameraUi::dispose() {
    if (numChildren() == 0) return;
    removeChildren();
    // The view was the camera's last holder: it stops the camera as it goes.
    video_.reset();
    auto parent = parent_.lock();
    // The parent may have been emptied already when its screen went away.
    if (parent && parent->getChildIndex(*this) >= 0) parent->removeChild(*this);
    parent_.reset();
    if (closing_) closing_->kill();
    closing_.reset();
    onTakePhotoButtonCliked.unsubscribeAll();
    onCameraFailed.unsubscribeAll();
    onCameraSwitched.unsubscribeAll();
    onBitmapData.unsubscribeAll();
    removeEventListener(taps_);
    taps_ = 0;
}

}  // namespace kestrel
