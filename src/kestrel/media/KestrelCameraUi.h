#pragma once

#include "display/Sprite.h"
#include "host/media/MediaTypes.h"
#include "kestrel/media/ICustomCameraUi.h"

#include <memory>
#include <optional>

namespace host {
class ICamera;
class IMediaPlatform;
}  // namespace host

namespace motion {
class DelayedCall;
}

namespace kestrel {

class VideoView;

// The app's camera view: the live picture at the size of the bounds, the shutter at the bottom
// centre and, with more than one camera, the switch at the top right (or, without a switch
// button, the picture itself). A shutter tap hands over the picture exactly as shown, without the
// buttons, and closes the view. Launched once; dispose before launch or twice does nothing.
class KestrelCameraUi final : public display::Sprite, public ICustomCameraUi {
public:
    // On the platform installed for this run.
    KestrelCameraUi();
    explicit KestrelCameraUi(std::shared_ptr<host::IMediaPlatform> platform);
    ~KestrelCameraUi() override;

    ICustomCameraUi& setParentContainer(std::shared_ptr<display::DisplayObjectContainer> container) override;
    ICustomCameraUi& setParentBounds(std::optional<display::Rect> bounds) override;
    ICustomCameraUi& launch(bool preferFront) override;
    ICustomCameraUi& setTakePictureButtonAsset(std::shared_ptr<display::DisplayObject> button) override;
    ICustomCameraUi& setToggleCameraButtonAsset(std::shared_ptr<display::DisplayObject> button) override;
    void dispose() override;

    // The camera filming now; null unless live.
    std::shared_ptr<host::ICamera> camera() const;

private:
    std::shared_ptr<display::DisplayObject> defaultShutter() const;
    void placeShutter(const display::DisplayObjectContainer& parent);
    void placeSwitch(const display::DisplayObjectContainer& parent);
    void tapped(display::Event& event);
    void takePicture();
    void switchCamera();
    void watchCamera();
    void cameraFailed(const std::string& reason);
    std::shared_ptr<host::ICamera> cameraAt(host::CameraPosition position);

    std::shared_ptr<host::IMediaPlatform> platform_;
    std::shared_ptr<motion::DelayedCall> closing_;  // after the camera failed
    // Weak: while live the view is the container's child, and the container may go first.
    std::weak_ptr<display::DisplayObjectContainer> parent_;
    std::optional<display::Rect> bounds_;
    std::shared_ptr<display::DisplayObject> shutter_;
    std::shared_ptr<display::DisplayObject> switch_;  // null while the picture itself switches
    std::shared_ptr<VideoView> video_;
    display::ListenerId taps_ = 0;
    bool switchable_ = false;
};

}  // namespace kestrel
