#pragma once

#include "host/DeviceFacts.h"
#include "host/Options.h"
#include "host/media/IMediaPlatform.h"

#include <optional>
#include <vector>

namespace host {

// The camera services of this machine. The cameras are the system's, or synthetic ones in the
// positions asked for; the photo library is the system's file chooser, answered by the script in
// headless runs, or missing; a desktop has no system camera.
class HostMediaPlatform final : public IMediaPlatform {
public:
    struct Settings {
        std::optional<std::vector<CameraPosition>> syntheticCameras;  // none: the real ones
        bool photoLibrary = true;
        bool scriptedPicker = false;
        int screenWidth = 1024;  // pictures are loaded no larger than needed to cover it
        int screenHeight = 768;
    };

    explicit HostMediaPlatform(Settings settings);
    // As the flags ask: --cameras, --no-photo-library, and the script's picker when headless.
    static std::shared_ptr<HostMediaPlatform> forRun(const Options& options, const DeviceFacts& device);

    bool cameraDevicesSupported() const override { return true; }
    std::vector<CameraDevice> cameras() const override;
    std::shared_ptr<ICamera> camera(int index) override;
    std::shared_ptr<ICamera> defaultCamera() override;

    bool systemCameraSupported() const override { return false; }
    std::unique_ptr<IMediaPrompt> createSystemCamera() override { return nullptr; }

    bool photoLibrarySupported() const override { return settings_.photoLibrary; }
    std::unique_ptr<IMediaPrompt> createPhotoPicker() override;

    std::shared_ptr<IMediumLoader> createLoader() override;

private:
    Settings settings_;
    std::vector<CameraDevice> synthetic_;
};

}  // namespace host
