#pragma once

#include "host/media/MediaTypes.h"
#include "signals/Signal.h"

#include <memory>
#include <string>

namespace display {
class BitmapData;
}

namespace host {

// One camera of the device and its live picture. It captures only between start and stop; each
// new picture replaces the frame and is announced.
class ICamera {
public:
    virtual ~ICamera() = default;

    virtual const CameraDevice& device() const = 0;
    // bandwidth 0: no limit; pictureQuality from 0 to 100.
    virtual void setQuality(int bandwidth, int pictureQuality) = 0;
    // The capture size and rate asked for; the camera picks its nearest mode, so frames may come
    // in another size.
    virtual void setMode(int width, int height, double framesPerSecond) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

    // The latest picture, null before the first one.
    virtual std::shared_ptr<display::BitmapData> frame() const = 0;
    signals::Signal<> frameChanged;
    // It cannot film: busy, no permission, unplugged. The reason, for the log.
    signals::Signal<std::string> failed;
};

}  // namespace host
