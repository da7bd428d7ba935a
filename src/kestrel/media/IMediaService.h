#pragma once

#include "display/Geometry.h"
#include "host/media/MediaTypes.h"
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

using MediaErrorEvent = host::MediaErrorEvent;

// Gets the app a still picture, from a camera or from the photo library, as a bitmap. Every
// request returns the service, so requests chain; their outcomes come through the three signals.
class IMediaService : public IDisposable {
public:
    signals::Signal<std::shared_ptr<display::BitmapData>> onBitmapData;
    signals::Signal<const MediaErrorEvent&> onError;
    // The system camera or the picker was closed without a picture, or cancel was called.
    signals::Signal<> onCancelled;
    // The app's own camera view was turned to another camera.
    signals::Signal<> onCameraSwitched;

    virtual bool isCameraSupported() const = 0;
    virtual bool isGallerySupported() const = 0;

    // Prepares the app's own camera view for the next photo; nothing shows yet.
    virtual IMediaService& tryUseCustomCameraUi(
        std::shared_ptr<display::DisplayObjectContainer> parent,
        std::optional<display::Rect> bounds = std::nullopt,
        std::shared_ptr<display::DisplayObject> shutterButton = nullptr,
        std::shared_ptr<display::DisplayObject> switchButton = nullptr,
        std::optional<std::string> shutterSoundKey = std::nullopt) = 0;
    virtual IMediaService& takePicture(bool preferFront = false) = 0;
    virtual IMediaService& choosePicture() = 0;
    // Abandons whatever is open and announces a cancellation.
    virtual void cancel() = 0;
};

}  // namespace kestrel
