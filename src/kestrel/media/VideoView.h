#pragma once

#include "display/Bitmap.h"
#include "signals/Signal.h"

#include <memory>
#include <string>

namespace host {
class ICamera;
}

namespace kestrel {

// The live picture of a camera at a fixed size: each frame that arrives is scaled to cover the
// view, centred, the overhang cut off. Without a camera it shows black.
class VideoView final : public display::Bitmap {
public:
    VideoView(int width, int height);
    ~VideoView() override;

    // Starts the camera and shows its frames from now on.
    void attachCamera(std::shared_ptr<host::ICamera> camera);
    // Stops the camera and lets it go; the view turns black.
    void clear();
    // Stops the camera and lets it go, leaving the picture as it is.
    void detachCamera();

    const std::shared_ptr<host::ICamera>& camera() const { return camera_; }

    // The camera cannot film (its reason). It is still dispatching: let it go later.
    signals::Signal<std::string> cameraFailed;

private:
    void showFrame();

    std::shared_ptr<host::ICamera> camera_;
    signals::SubscriptionId frames_ = 0;
    signals::SubscriptionId failures_ = 0;
};

}  // namespace kestrel
