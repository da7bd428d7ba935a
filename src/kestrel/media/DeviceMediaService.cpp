/*
 * Brings pictures from three sources, the app's own camera view, the system camera and the
 * system's picker, to one set of signals. The app's view hands over a finished bitmap, while a
 * system screen hands over a medium that mediumObtained first sends through a loader. takePicture
 * picks its source at the moment of the call, preferring a view prepared by tryUseCustomCameraUi.
 * Closing goes through release, which cancel, dispose, choosePicture and the destructor share and
 * which only cancel lets announce a cancellation.
 */
#include "kestrel/media/DeviceMediaService.h"

#include "display/BitmapData.h"
#include "display/DisplayObjectContainer.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/ICustomCameraUi.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/utils/Log.h"

#include <stdexcept>

namespace kestrel {

DeviceMediaService::DeviceMediaService() : DeviceMediaService(host::IMediaPlatform::current()) {}

DeviceMediaService::DeviceMediaService(std::shared_ptr<host::IMediaPlatform> platform)
    : platform_(std::move(platform)) {
    if (!platform_) throw std::logic_error("No media platform installed");
}

DeviceMediaService::~DeviceMediaService() { release(false); }

// A platform may support camera devices and still have none attached, so the list must hold at
// least one.
bool DeviceMediaService::cameraDevicesUsable() const {
    return platform_->cameraDevicesSupported() && !platform_->cameras().empty();
}

bool DeviceMediaService::isCameraSupported() const {
    return cameraDevicesUsable() || platform_->systemCameraSupported();
}

bool DeviceMediaService::isGallerySupported() const { return platform_->photoLibrarySupported(); }

IMediaService& DeviceMediaService::tryUseCustomCameraUi(
    std::shared_ptr<display::DisplayObjectContainer> parent, std::optional<display::Rect> bounds,
    std::shared_ptr<display::DisplayObject> shutterButton,
    std::shared_ptr<display::DisplayObject> switchButton, std::optional<std::string> shutterSoundKey) {
    auto view = Kestrel::locator()->GetService<ICustomCameraUi>();
    view->setParentContainer(std::move(parent))
        .setParentBounds(bounds)
        .setTakePictureButtonAsset(std::move(shutterButton))
        .setToggleCameraButtonAsset(std::move(switchButton));
    // Kept so that takePicture can launch it and release can dispose it. KestrelCameraUi closes
    // itself after a capture and forgets its parent, so another photo with it needs this method
    // called again.
    customCamera_ = view;
    shutterSoundKey_ = std::move(shutterSoundKey);
    return *this;
}

IMediaService& DeviceMediaService::takePicture(bool preferFront) {
    if (!isCameraSupported()) throw std::logic_error("Camera not supported");
    // Without a prepared view or a usable device the system camera takes over; it is not told
    // preferFront.
    if (customCamera_ && cameraDevicesUsable()) {
        // KestrelCameraUi puts off telling a camera failure by a delayed call, so one met inside
        // launch still reaches the subscriptions made after it.
        customCamera_->launch(preferFront);
        customCamera_->onBitmapData.subscribeOnce(
            [this](std::shared_ptr<display::BitmapData> bitmap) { onBitmapData.dispatch(bitmap); });
        // As when there is no camera at all: the screen shows its camera problem.
        customCamera_->onCameraFailed.subscribeOnce([this](const std::string& reason) {
            onError.dispatch({CameraUiError, reason});
        });
        // Not once, unlike the others: the user may switch back and forth before taking the
        // picture.
        customCamera_->onCameraSwitched.subscribe([this] { onCameraSwitched.dispatch(); });
        if (shutterSoundKey_) {
            customCamera_->onTakePhotoButtonCliked.subscribeOnce(
                [key = *shutterSoundKey_] { SoundManager::Instance().playSound(key); });
        }
        return *this;
    }
    // Reached when there are camera devices but no view was prepared for them, and no system
    // camera either.
    if (!platform_->systemCameraSupported()) {
        onError.dispatch(
            {CameraUiError,
             "CameraUI is not supported. You must call useCustomCameraUi() before taking pictures"});
        return *this;
    }
    openPrompt(systemCamera_, platform_->createSystemCamera());
    return *this;
}

IMediaService& DeviceMediaService::choosePicture() {
    // Told through onError, whereas takePicture throws when there is no camera.
    if (!isGallerySupported()) {
        onError.dispatch({GalleryError, "Picture gallery is not supported"});
        return *this;
    }
    // A new request replaces what is open silently, without onCancelled.
    release(false);
    openPrompt(picker_, platform_->createPhotoPicker());
    return *this;
}

void DeviceMediaService::openPrompt(std::unique_ptr<host::IMediaPrompt>& slot,
                                    std::unique_ptr<host::IMediaPrompt> prompt) {
    slot.reset();
    // The previous screen is already gone here, so a null prompt leaves the slot empty.
    if (!prompt) throw std::logic_error("The platform offered a screen it cannot open");
    slot = std::move(prompt);
    // Subscribed before open, so that an outcome told during open is not lost.
    slot->onMedium.subscribe(
        [this](std::shared_ptr<host::Medium> medium) { mediumObtained(std::move(medium)); });
    slot->onCancelled.subscribe([this] { promptCancelled(); });
    slot->onError.subscribe([this](const MediaErrorEvent& error) { onError.dispatch(error); });
    slot->open();
}

void DeviceMediaService::mediumObtained(std::shared_ptr<host::Medium> medium) {
    // The earlier loader goes first, or its late result would pass for this medium's.
    releaseLoader();
    loader_ = platform_->createLoader();
    loaded_ = loader_->onComplete.subscribe(
        [this](std::shared_ptr<display::BitmapData> bitmap) { onBitmapData.dispatch(bitmap); });
    loadFailed_ = loader_->onIoError.subscribe([this] { onError.dispatch({LoadError, ""}); });
    loader_->load(std::move(medium));
}

void DeviceMediaService::promptCancelled() {
    Log::line("onBrowseCancelled");
    onCancelled.dispatch();
}

void DeviceMediaService::releaseLoader() {
    if (!loader_) return;
    // The loader is shared and may outlive the reset; unsubscribed, it can no longer call into
    // this service.
    loader_->onComplete.unsubscribe(loaded_);
    loader_->onIoError.unsubscribe(loadFailed_);
    loader_.reset();
}

void DeviceMediaService::release(bool announce) {
    systemCamera_.reset();
    picker_.reset();
    // Still held: disposing it again does nothing.
    if (customCamera_) customCamera_->dispose();
    releaseLoader();
    if (announce) onCancelled.dispatch();
}

void DeviceMediaService::cancel() { release(true); }

void DeviceMediaService::dispose() {
    // Listeners go first, so that nothing raised while closing reaches them.
    onBitmapData.unsubscribeAll();
    onError.unsubscribeAll();
    onCancelled.unsubscribeAll();
    onCameraSwitched.unsubscribeAll();
    shutterSoundKey_.reset();
    release(false);
}

}  // namespace kestrel
