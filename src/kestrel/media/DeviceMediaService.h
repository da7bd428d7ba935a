#pragma once

#include "host/media/IMediaPlatform.h"
#include "kestrel/media/IMediaService.h"

#include <memory>
#include <optional>
#include <string>

namespace kestrel {

class ICustomCameraUi;

// The media service on the system's camera services. A photo comes from the app's own camera
// view where the camera devices can be used, else from the system camera; a chosen picture comes
// from the system's photo picker; what they hand over is loaded into a bitmap.
class DeviceMediaService final : public IMediaService {
public:
    static inline const std::string CameraUiError = "CameraUiError";
    static inline const std::string GalleryError = "GalleryError";
    // A picture was handed over but could not be read.
    static inline const std::string LoadError = "LoadError";

    // On the platform installed for this run.
    DeviceMediaService();
    explicit DeviceMediaService(std::shared_ptr<host::IMediaPlatform> platform);
    ~DeviceMediaService() override;

    bool isCameraSupported() const override;
    bool isGallerySupported() const override;

    IMediaService& tryUseCustomCameraUi(std::shared_ptr<display::DisplayObjectContainer> parent,
                                        std::optional<display::Rect> bounds = std::nullopt,
                                        std::shared_ptr<display::DisplayObject> shutterButton = nullptr,
                                        std::shared_ptr<display::DisplayObject> switchButton = nullptr,
                                        std::optional<std::string> shutterSoundKey = std::nullopt) override;
    // Throws "Camera not supported" when isCameraSupported is false.
    IMediaService& takePicture(bool preferFront = false) override;
    IMediaService& choosePicture() override;
    void cancel() override;
    void dispose() override;

private:
    bool cameraDevicesUsable() const;
    // The system screen open in `slot`, listened to until it goes (its signals go with it).
    void openPrompt(std::unique_ptr<host::IMediaPrompt>& slot, std::unique_ptr<host::IMediaPrompt> prompt);
    void mediumObtained(std::shared_ptr<host::Medium> medium);
    void promptCancelled();
    void releaseLoader();
    void release(bool announce);

    std::shared_ptr<host::IMediaPlatform> platform_;
    std::unique_ptr<host::IMediaPrompt> systemCamera_;
    std::unique_ptr<host::IMediaPrompt> picker_;
    std::shared_ptr<ICustomCameraUi> customCamera_;
    std::shared_ptr<host::IMediumLoader> loader_;
    signals::SubscriptionId loaded_ = 0, loadFailed_ = 0;
    std::optional<std::string> shutterSoundKey_;
};

}  // namespace kestrel
