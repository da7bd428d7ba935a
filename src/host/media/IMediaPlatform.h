#pragma once

#include "host/media/ICamera.h"
#include "host/media/IMediaPrompt.h"
#include "host/media/IMediumLoader.h"
#include "host/media/MediaTypes.h"

#include <memory>
#include <vector>

namespace host {

// The camera services of the system: the camera devices, the system camera, the photo-library
// picker and the loader of what they hand over. The app's media classes reach the system only
// through it, so each of them can be tried against any device.
class IMediaPlatform {
public:
    virtual ~IMediaPlatform() = default;

    // Whether the app may use the camera devices itself, and which there are.
    virtual bool cameraDevicesSupported() const = 0;
    virtual std::vector<CameraDevice> cameras() const = 0;
    // The camera at an index of cameras(), or the system's default one.
    virtual std::shared_ptr<ICamera> camera(int index) = 0;
    virtual std::shared_ptr<ICamera> defaultCamera() = 0;

    virtual bool systemCameraSupported() const = 0;
    virtual std::unique_ptr<IMediaPrompt> createSystemCamera() = 0;

    virtual bool photoLibrarySupported() const = 0;
    virtual std::unique_ptr<IMediaPrompt> createPhotoPicker() = 0;

    virtual std::shared_ptr<IMediumLoader> createLoader() = 0;

    // The platform of this run, chosen at start-up from the flags; null before.
    static std::shared_ptr<IMediaPlatform> current();
    static void install(std::shared_ptr<IMediaPlatform> platform);
};

}  // namespace host
