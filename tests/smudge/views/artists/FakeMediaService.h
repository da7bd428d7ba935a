/*
 * Stands in for a device's camera and photo library: requests are written down as text and bring
 * no picture by themselves, so the test plays the device by dispatching the inherited signals. The
 * static flags decide which sources exist and have to be set before the screen asks. The static
 * pointer leads the test to the instance the screen made. Statics outlive each instance, so a
 * changed flag stays changed until a test sets it back.
 */
#pragma once

#include "display/DisplayObjectContainer.h"
#include "kestrel/media/IMediaService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace smudge::testing {

// The media service of a device the test describes: which ways to a photo it has, what the
// screen asked of it, and the outcomes the test hands back through its signals.
class FakeMediaService final : public kestrel::IMediaService {
public:
    static inline bool cameraSupported = true;
    static inline bool gallerySupported = true;
    static inline FakeMediaService* latest = nullptr;  // the one the screen looked up last

    FakeMediaService() { latest = this; }
    ~FakeMediaService() override {
        // When a newer fake was made before this one goes, the pointer already belongs to the
        // newer one and has to stay.
        if (latest == this) latest = nullptr;
    }

    bool isCameraSupported() const override { return cameraSupported; }
    bool isGallerySupported() const override { return gallerySupported; }
    IMediaService& tryUseCustomCameraUi(std::shared_ptr<display::DisplayObjectContainer> parent,
                                        std::optional<display::Rect> bounds,
                                        std::shared_ptr<display::DisplayObject> shutterButton,
                                        std::shared_ptr<display::DisplayObject> switchButton,
                                        std::optional<std::string> shutterSoundKey) override {
        // A bare pointer, good for comparing: it does not keep the parent alive.
        cameraParent = parent.get();
        cameraBounds = bounds;
        // With a shutter button, no switch button and no sound key the entry reads "camera view
        // with shutter sound none".
        requests.push_back(std::string("camera view") + (shutterButton ? " with shutter" : "") +
                           (switchButton ? " with " + switchButton->className() : "") + " sound " +
                           shutterSoundKey.value_or("none"));
        return *this;
    }
    IMediaService& takePicture(bool preferFront) override {
        requests.push_back(preferFront ? "front photo" : "back photo");
        return *this;
    }
    IMediaService& choosePicture() override {
        requests.push_back("library");
        return *this;
    }
    void cancel() override { onCancelled.dispatch(); }
    void dispose() override {
        // Counted per call and over all instances, so compare it with the count taken beforehand.
        ++disposals;
        onBitmapData.unsubscribeAll();
        onError.unsubscribeAll();
        onCancelled.unsubscribeAll();
    }

    std::vector<std::string> requests;
    const display::DisplayObject* cameraParent = nullptr;
    std::optional<display::Rect> cameraBounds;
    static inline int disposals = 0;
};

}  // namespace smudge::testing
