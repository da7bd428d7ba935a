/*
 * Turns a photo into a grey print that the brush can colour, and keeps the tools in step with what
 * is possible. A request for a photo, from the camera or the library, passes shouldWeSaveWork and
 * awaitPhoto and ends in onPhoto, onMediaError or the cancel handler, which all come back to
 * restoreTools. cameraOpen_ tells askToGoBack whether there is a view to close first. create
 * fetches the media service and makes the layer, so it has to run before a tool is clicked.
 */
#include "smudge/views/artists/PosterScreen.h"

#include "assets/Library.h"
#include "display/BitmapData.h"
#include "kestrel/Device.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/media/DeviceMediaService.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/navigation/INavigator.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/PosterLayer.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/controls/GestureLoopSound.h"
#include "smudge/controls/SubsetLayout.h"
#include "smudge/controls/Tool.h"
#include "smudge/services/ITrackerService.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/ColorEffectUtil.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/ScreenRegistry.h"
#include "text/Translation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace smudge {
namespace {

constexpr const char* CameraTool = "camera";
constexpr const char* GalleryTool = "gallery";
constexpr const char* BrushTool = "brush";
constexpr const char* CameraSound = "camera";
// Dabs this far apart in the layer (a brisk stroke) brush at full volume.
constexpr double BrushFullSpeed = 30;
constexpr double BrushVolume = 0.9;
struct ToolSpec {
    const char* id;
    const char* asset;
};

// Top to bottom.
constexpr ToolSpec Tools[] = {
    {CameraTool, "Poster_tool01"},
    {GalleryTool, "Poster_tool02"},
    {BrushTool, "Poster_tool03"},
};

}  // namespace

void PosterScreen::registerScreen() {
    ScreenRegistry::addPainter<PosterScreen>(ScreenRegistry::PosterScreen);
}

PosterScreen::PosterScreen(std::optional<std::string> snapshotId)
    : ArtistScreen(ScreenRegistry::PosterScreen, std::move(snapshotId)) {}

PosterScreen::~PosterScreen() = default;

void PosterScreen::create() {
    cameraOpen_ = false;
    backgroundColor = Constants::PosterColor;
    artistName = "Poster";
    artistDescription = ArtistInfoScreen::PosterBiography;
    ArtistScreen::create();

    mediaService_ = GetService<kestrel::IMediaService>();
    mediaService_->onError.subscribe([this](const kestrel::MediaErrorEvent& error) { onMediaError(error); });
    mediaService_->onCancelled.subscribe([this] { restoreTools(); });
    mediaService_->onCameraSwitched.subscribe([] { ActionSounds::play(ActionSounds::CameraSwitch); });
    tracker_ = GetService<ITrackerService>();

    drawingLayer_ = std::make_shared<PosterLayer>();
    // A scale factor below 1 counts as 1: 0.75 gives 1, while 2 stays 2.
    canvas->setScaling(std::max(1.0, kestrel::Device::scaleFactor()))
        .addLayer(std::make_shared<BackgroundLayer>())
        .addLayer(drawingLayer_)
        .init();
    brushSound_ = std::make_unique<GestureLoopSound>(ActionSounds::PosterBrush, BrushFullSpeed, BrushVolume);
    // The first dab of a stroke has no predecessor, so the gap between two strokes is not heard as
    // a fast movement. Within a stroke, dabs at 0, 0 and 18, 24 are 30 apart, which is
    // BrushFullSpeed.
    drawingLayer_->strokeStarted.subscribe([this] {
        lastDab_.reset();
        brushSound_->begin();
    });
    drawingLayer_->dabbed.subscribe([this](display::Point at) {
        if (lastDab_) brushSound_->moved(std::hypot(at.x - lastDab_->x, at.y - lastDab_->y));
        lastDab_ = at;
    });
    drawingLayer_->strokeEnded.subscribe([this] { brushSound_->end(); });

    canvas->state()->changed.subscribe([this](bool dirty) {
        toggleToolById(BrushTool, dirty);
        // Nothing is left to colour.
        if (!dirty) toolbarSubsetManager->dispose();
    });
    drawingLayer_->setEnabled(false);
    kestrel::SoundManager::Instance().addLibrarySound("CameraSound", CameraSound);

    openPicture();
}

bool PosterScreen::reopen(const Snapshot& picture, bool draft) {
    return reopenDrawing(picture, draft, *drawingLayer_);
}

void PosterScreen::show(const std::string& action) {
    // Coming back from a modal leaves the brush tool as it was. Otherwise the handler is
    // subscribed before the base class's show, so that it is in place however early shown fires.
    if (action != kestrel::INavigator::PopModalAction) {
        shown().subscribeOnce([this] {
            // A new picture has nothing to colour until a photo arrives.
            if (!snapshotId && !canvas->state()->dirty()) toggleToolById(BrushTool, false);
        });
    }
    ArtistScreen::show(action);
}

std::vector<std::shared_ptr<Tool>> PosterScreen::getTools() { return toolsFrom(Tools); }

std::shared_ptr<display::MovieClip> PosterScreen::getInfoButtonAsset() {
    return GetService<assets::Library>()->createClip("PosterAnimation");
}

void PosterScreen::resetCanvas() {
    ArtistScreen::resetCanvas();
    toggleToolById(BrushTool, false);
}

void PosterScreen::onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) {
    if (tool->id() == CameraTool) {
        takePhoto();
    } else if (tool->id() == GalleryTool) {
        choosePhoto();
    } else if (tool->id() == BrushTool) {
        openBrushColors(tool, "SubsetPosterColorPicker", drawingLayer_);
    }
}

void PosterScreen::takePhoto() {
    // Support is tested before the question about saving, so nobody is asked to save for a camera
    // that cannot open.
    if (!mediaService_->isCameraSupported()) {
        showProblem(CameraNotAvailable);
        return;
    }
    shouldWeSaveWork([this] {
        // A palette left open would switch the brush on over the camera view.
        toolbarSubsetManager->dispose();
        drawingLayer_->setEnabled(false);
        toggleToolById(CameraTool, false);
        toggleToolById(BrushTool, false);
        mediaService_
            ->tryUseCustomCameraUi(canvas, canvas->defaultBounds(), nullptr,
                                   GetService<assets::Library>()->create("CameraSwitchButton"), CameraSound)
            .takePicture(true);
        // From here until the flag is cleared, going back closes the camera view instead of
        // leaving the screen.
        cameraOpen_ = true;
        awaitPhoto();
        tracker_->trackEvent(artistName, "Open camera", std::string("Open camera"));
    });
}

void PosterScreen::choosePhoto() {
    if (!mediaService_->isGallerySupported()) {
        showProblem(GalleryNotAvailable);
        return;
    }
    shouldWeSaveWork([this] {
        // The library takes the camera view's place.
        cameraOpen_ = false;
        mediaService_->choosePicture();
        awaitPhoto();
        tracker_->trackEvent(artistName, "Open device storage gallery",
                             std::string("Open device storage gallery"));
    });
}

void PosterScreen::awaitPhoto() {
    // Opening the library while the camera view is live closes the view: only the library's
    // photo may arrive, and it must be made into a print once.
    if (photoResult_) mediaService_->onBitmapData.unsubscribe(*photoResult_);
    photoResult_ =
        mediaService_->onBitmapData.subscribeOnce([this](const std::shared_ptr<display::BitmapData>& photo) {
            // The subscription is spent once it fires, so its id is forgotten before the photo is
            // handled; the next awaitPhoto then has nothing stale to unsubscribe.
            photoResult_.reset();
            onPhoto(photo);
        });
}

void PosterScreen::onPhoto(const std::shared_ptr<display::BitmapData>& photo) {
    // A null photo ends as a failure: the picture on the canvas is left as it is and the tools
    // come back.
    if (!photo) {
        showProblem(ImageCouldNotBeRetreived);
        restoreTools();
        return;
    }
    const display::Rect& bounds = canvas->defaultBounds();
    auto print = BitmapDataUtil::resizeBitmapData(photo, int(bounds.width), int(bounds.height), true);
    ColorEffectUtil::toBlackAndWhite(print);
    // The new print starts a new picture: its own step is the first and only one.
    canvas->state()->reset();
    forgetOrigin();
    drawingLayer_->setBackgroundBitmapData(print, true);
    // This follows setBackgroundBitmapData because restoreTools asks the layer's hasBitmap whether
    // to offer the brush. The layer itself is enabled here only if the brush had been activated
    // before.
    restoreTools();
    if (drawingLayer_->brushActivated()) drawingLayer_->setEnabled(true);
    tracker_->trackEvent(artistName, "Media retreived", std::string("Media retreived"));
}

void PosterScreen::onMediaError(const kestrel::MediaErrorEvent& error) {
    // The error type that concerns the camera view gets the camera's message; the rest are told as
    // a picture that could not be fetched.
    showProblem(error.type == kestrel::DeviceMediaService::CameraUiError ? CameraNotAvailable
                                                                         : ImageCouldNotBeRetreived);
    restoreTools();
}

void PosterScreen::askToGoBack(const std::function<void()>& back) {
    // This request is used up by closing the view: back is neither called nor kept, so leaving
    // takes another one.
    if (cameraOpen_) {
        closeCameraView();
        return;
    }
    ArtistScreen::askToGoBack(back);
}

void PosterScreen::closeCameraView() {
    // takePhoto had switched the layer off, and it comes back on only with both an activated brush
    // and a print to colour. cameraOpen_ is not touched here: restoreTools, which handles
    // onCancelled, clears it.
    mediaService_->cancel();
    // The brush paints on as it did before the camera opened.
    if (drawingLayer_->brushActivated() && drawingLayer_->hasBitmap()) drawingLayer_->setEnabled(true);
}

// The brush depends on hasBitmap, not on the dirty state: a camera cancelled over an existing
// print gives the brush back, while on an empty canvas it stays off.
void PosterScreen::restoreTools() {
    cameraOpen_ = false;
    toggleToolById(CameraTool, true);
    toggleToolById(BrushTool, drawingLayer_->hasBitmap());
}

void PosterScreen::showProblem(const std::string& message) {
    // The dialog shows the translated text while the tracker gets the untranslated constant, so a
    // problem is reported with the same words in every language.
    dialogService->presentDialog(problemDialog(text::tr(message)));
    tracker_->trackException(std::runtime_error(message), false);
}

void PosterScreen::dispose() {
    brushSound_.reset();
    ArtistScreen::dispose();
    // The canvas has disposed its layers.
    drawingLayer_.reset();
    photoResult_.reset();
    if (mediaService_) {
        // Also closes a camera view or a picker still open.
        mediaService_->dispose();
        mediaService_.reset();
    }
    tracker_.reset();
}

}  // namespace smudge
