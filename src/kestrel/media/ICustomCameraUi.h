#pragma once

#include "display/Geometry.h"
#include "kestrel/IDisposable.h"
#include "signals/Signal.h"

#include <memory>
#include <optional>
#include <string>

namespace display {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace display

namespace kestrel {

// The app's own camera screen, laid over a container: the live picture of a camera, a shutter
// and, where the device has more than one camera, a switch. The setters only store their value;
// `launch` shows it. It closes by itself after a capture.
class ICustomCameraUi : public IDisposable {
public:
    signals::Signal<> onTakePhotoButtonCliked;  // before the picture is taken
    signals::Signal<> onCameraSwitched;         // a tap turned the view to the other camera
    signals::Signal<std::shared_ptr<display::BitmapData>> onBitmapData;
    // The camera could not film (busy, no permission, unplugged): the view closes after telling.
    // The reason, for the log.
    signals::Signal<std::string> onCameraFailed;

    virtual ICustomCameraUi& setParentContainer(
        std::shared_ptr<display::DisplayObjectContainer> container) = 0;
    // Its width and height are the view's size, in the container's units.
    virtual ICustomCameraUi& setParentBounds(std::optional<display::Rect> bounds) = 0;
    virtual ICustomCameraUi& launch(bool preferFront) = 0;
    // null: the default shutter.
    virtual ICustomCameraUi& setTakePictureButtonAsset(std::shared_ptr<display::DisplayObject> button) = 0;
    // null: no button; with several cameras a tap on the picture switches them.
    virtual ICustomCameraUi& setToggleCameraButtonAsset(std::shared_ptr<display::DisplayObject> button) = 0;
};

}  // namespace kestrel
