/*
 * Chooses, from the settings fixed at construction, which implementation stands behind each media
 * service. With syntheticCameras set, the camera calls answer from the list built in the
 * constructor; otherwise they go to QtCamera. The photo picker is a scripted one, a file dialog or
 * none, and the loader gets the screen size as the area to cover.
 */
#include "host/media/HostMediaPlatform.h"

#include "host/media/FileDialogPicker.h"
#include "host/media/ImageFileLoader.h"
#include "host/media/QtCamera.h"
#include "host/media/ScriptedPicker.h"
#include "host/media/SyntheticCamera.h"

namespace host {

HostMediaPlatform::HostMediaPlatform(Settings settings) : settings_(std::move(settings)) {
    if (!settings_.syntheticCameras) return;
    for (auto position : *settings_.syntheticCameras) {
        std::string name = "Synthetic " + cameraPositionName(position) + " camera";
        int same = 1;
        // Counts the earlier cameras in the same position, starting from 1 for this one, so names
        // stay distinct: the second in a position gets " 2" at its end, the first no number.
        for (const auto& other : synthetic_) same += other.position == position;
        if (same > 1) name.append(" ").append(std::to_string(same));
        synthetic_.push_back({name, position});
    }
}

std::shared_ptr<HostMediaPlatform> HostMediaPlatform::forRun(const Options& options,
                                                             const DeviceFacts& device) {
    Settings settings;
    settings.syntheticCameras = options.cameras;
    settings.photoLibrary = options.photoLibrary;
    settings.scriptedPicker = options.headless;
    settings.screenWidth = device.screenWidth;
    settings.screenHeight = device.screenHeight;
    return std::make_shared<HostMediaPlatform>(settings);
}

std::vector<CameraDevice> HostMediaPlatform::cameras() const {
    // An empty list differs from no list: it means a machine without cameras, and the real ones
    // stay out of reach.
    return settings_.syntheticCameras ? synthetic_ : QtCamera::devices();
}

std::shared_ptr<ICamera> HostMediaPlatform::camera(int index) {
    if (!settings_.syntheticCameras) return QtCamera::open(index);
    if (index < 0 || index >= int(synthetic_.size())) return nullptr;
    return std::make_shared<SyntheticCamera>(synthetic_[std::size_t(index)]);
}

std::shared_ptr<ICamera> HostMediaPlatform::defaultCamera() {
    if (!settings_.syntheticCameras) return QtCamera::openDefault();
    // With an empty synthetic list the range check in camera() makes this null.
    return camera(0);
}

std::unique_ptr<IMediaPrompt> HostMediaPlatform::createPhotoPicker() {
    // Tested first, so a headless run without a photo library gets no picker either.
    if (!settings_.photoLibrary) return nullptr;
    if (settings_.scriptedPicker) return std::make_unique<ScriptedPicker>();
    return std::make_unique<FileDialogPicker>();
}

std::shared_ptr<IMediumLoader> HostMediaPlatform::createLoader() {
    return std::make_shared<ImageFileLoader>(settings_.screenWidth, settings_.screenHeight);
}

}  // namespace host
