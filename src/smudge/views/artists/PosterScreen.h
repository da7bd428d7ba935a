#pragma once

#include "display/Geometry.h"
#include "kestrel/media/IMediaService.h"
#include "signals/Signal.h"
#include "smudge/views/artists/ArtistScreen.h"
#include "text/Translation.h"

#include <memory>
#include <optional>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

class GestureLoopSound;
class ITrackerService;
class PosterLayer;

// The Poster painter: a photo from the camera or the photo library fills the canvas as a bright
// grey print, and the child colours it with a soft brush whose paint multiplies with the print.
// The brush tool is usable only while there is something to colour.
class PosterScreen final : public ArtistScreen {
public:
    static inline const std::string CameraNotAvailable =
        text::trNoop("La cámara de fotos no está disponible en este dispositivo");
    static inline const std::string GalleryNotAvailable =
        text::trNoop("La galería de fotos no está disponible en este dispositivo");
    static inline const std::string ImageCouldNotBeRetreived =
        text::trNoop("No se pudo recuperar la imagen. Inténtalo de nuevo por favor");

    // The screens that open a Poster picture find it here by name.
    static void registerScreen();

    // With the id of a saved Poster picture, the screen reopens it.
    explicit PosterScreen(std::optional<std::string> snapshotId = std::nullopt);
    ~PosterScreen() override;

    void create() override;
    void show(const std::string& action) override;
    void dispose() override;
    // The camera view, while it is open, closes first.
    void askToGoBack(const std::function<void()>& back) override;

protected:
    void resetCanvas() override;
    void onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) override;
    std::vector<std::shared_ptr<Tool>> getTools() override;
    std::shared_ptr<display::MovieClip> getInfoButtonAsset() override;
    bool reopen(const Snapshot& picture, bool draft) override;
    // The face is drawn smaller within its clip than the other painters'.
    double infoFaceAllowance() const override { return 5; }

private:
    void takePhoto();
    void closeCameraView();
    void choosePhoto();
    void awaitPhoto();
    void onPhoto(const std::shared_ptr<display::BitmapData>& photo);
    void onMediaError(const kestrel::MediaErrorEvent& error);
    void restoreTools();
    void showProblem(const std::string& message);

    std::shared_ptr<kestrel::IMediaService> mediaService_;
    std::shared_ptr<ITrackerService> tracker_;
    std::shared_ptr<PosterLayer> drawingLayer_;
    std::unique_ptr<GestureLoopSound> brushSound_;
    std::optional<display::Point> lastDab_;  // of the stroke under way
    // The one photo result being waited for; a second request replaces it, so a photo is
    // turned into a print once.
    std::optional<signals::SubscriptionId> photoResult_;
    bool cameraOpen_ = false;  // from the camera's launch until its photo, problem or cancel
};

}  // namespace smudge
