#pragma once

#include "display/DisplayObjectContainer.h"
#include "display/Event.h"
#include "display/FitArea.h"
#include "display/MovieClip.h"
#include "kestrel/navigation/ViewScreen.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/utils/WriteOutcome.h"
#include "smudge/views/artists/PictureSaver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {
class Dialog;
class IDialogService;
}  // namespace kestrel

namespace motion {
class DelayedCall;
}

namespace smudge {

class AbstractDrawingLayer;
class Canvas;
class PictureDraft;
class PictureForAdults;
class Snapshot;
class SubsetLayout;
class Tool;

// The base of the four painter screens: the toolbar with home, new picture, gallery and (while
// the picture has changes, or changes stepped back) step back and step forward; the tool column with the
// painter's face below it, which opens the painter's page and pulls a face every fourth change; the canvas
// with the palette layer above it; the entrance of a fresh picture; and the offer to save before the picture
// is left or replaced.
//
// A subclass sets backgroundColor, artistName and artistDescription, calls this create, then
// adds its layers to canvas, initialises it and calls openPicture.
//
// Unsaved work is kept as a draft (PictureDraft) from its first change until the child answers
// the save question; the painter opens on it the next time, even after a crash or a kill.
class ArtistScreen : public kestrel::ViewScreen {
public:
    // `screenName`: the name the screen is registered under, stored with each picture it saves
    // so that the gallery reopens the picture by it. `snapshotId` is null for a new picture.
    ArtistScreen(std::string screenName, std::optional<std::string> snapshotId);

    const std::string& screenName() const { return screenName_; }
    std::string trackingName() const override { return artistName; }
    void create() override;
    void show(const std::string& action) override;
    void hide(const std::string& action) override;
    void dispose() override;
    // A changed picture is offered for saving first, as on the way home.
    void askToQuit(const std::function<void()>& quit) override;
    // An open palette closes first; then a changed picture is offered for saving, as on the way home.
    void askToGoBack(const std::function<void()>& back) override;

protected:
    void onNavigationToolbarAction(const std::string& itemId) override;

    // A new picture, which continues no saved one.
    virtual void resetCanvas();
    // The canvas holds a new picture without a reset of it (a photo that starts a Poster).
    void forgetOrigin();
    // Call at the end of create, once the canvas is built: puts back the draft of unsaved work
    // this painter left for snapshotId (or, without one, its newest draft) and keeps it unsaved;
    // else reopens the saved picture snapshotId. A draft that cannot be put back is dropped.
    void openPicture();
    // Puts the picture back on the canvas without recording anything. A draft comes back whole
    // or not at all; false, with nothing put back, when the picture is not of this painter or a
    // file of a draft cannot be read.
    virtual bool reopen(const Snapshot& picture, bool draft) = 0;
    // Runs `then`, which leaves the picture, at once for a clean picture; otherwise asks whether
    // to save first. While a question
    // or a save is under way, `then` only takes the place of what was to follow it.
    void shouldWeSaveWork(std::function<void()> then);

    // The three that each painter must supply.
    virtual void onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) = 0;
    // The list in hand once there is one, else new tools, top to bottom.
    virtual std::vector<std::shared_ptr<Tool>> getTools() = 0;
    // getTools for a table of tools, top to bottom, each with an `id` and an `asset` class.
    template <class Spec, std::size_t N>
    std::vector<std::shared_ptr<Tool>> toolsFrom(const Spec (&specs)[N]) {
        if (!tools.empty()) return tools;
        std::vector<std::shared_ptr<Tool>> made;
        for (const auto& spec : specs) made.push_back(newTool(spec.id, spec.asset));
        return made;
    }
    virtual std::shared_ptr<display::MovieClip> getInfoButtonAsset() = 0;
    // Design pixels added to the size of the info button, for a face drawn smaller within its clip.
    virtual double infoFaceAllowance() const { return 0; }

    // For the drawing painters: the palette `paletteClass` beside `tool`, whose picks colour the
    // layer's brush.
    void openBrushColors(const std::shared_ptr<Tool>& tool, const std::string& paletteClass,
                         const std::shared_ptr<AbstractDrawingLayer>& layer);
    // Puts a drawing picture back on the layer without recording anything: its photo when it has
    // one, and its drawing, each scaled to cover this canvas. When a file of a saved picture cannot
    // be read, its JPEG stands in for what was lost; a draft has none, and then nothing is put
    // back (false). False too for a picture that is not a drawing.
    bool reopenDrawing(const Snapshot& picture, bool draft, AbstractDrawingLayer& layer);
    // The alert titled "Problema" that tells the child what went wrong.
    std::shared_ptr<kestrel::Dialog> problemDialog(const std::string& message);

    // Every tool but the info button.
    void toggleToolbar(bool enabled, bool dim = true);
    void toggleToolById(const std::string& id, bool enabled, bool dim = true);

    std::uint32_t backgroundColor = 0;  // 0xRRGGBB
    std::string artistName;             // "Collage", "Splatter", "Poster" or "Bloom"
    std::string artistDescription;
    std::shared_ptr<Canvas> canvas;
    std::vector<std::shared_ptr<Tool>> tools;
    std::shared_ptr<kestrel::IDialogService> dialogService;
    std::shared_ptr<SubsetLayout> toolbarSubsetManager;
    std::optional<std::string> snapshotId;
    std::shared_ptr<Tool> infoButton;

private:
    // One offer to save, from the question to what follows it.
    struct SaveOffer {
        std::uint64_t id;
        std::function<void()> then;
        bool leaves;            // `then` leaves the picture: "No" gives it up
        bool answered = false;  // "Sí" or "No"
    };
    // shouldWeSaveWork, for a `then` that leaves the picture or one that stays on it.
    void offerToSave(std::function<void()> then, bool leaves);
    void askToSave(std::function<void()> then, bool leaves);
    // Whether `id` is still the offer under way, on a screen that is still there.
    std::function<bool()> offerStillOn(std::uint64_t id);
    // The outcomes of an offer, each in one place.
    void onSaveAnswered(bool yes, const std::string& name);
    void onSaveQuestionClosed();
    void onPictureSaved(const WriteOutcome& outcome);
    // The offer is over; what was to follow it runs when `goOn`.
    void endOffer(bool goOn);

    std::shared_ptr<Tool> newTool(const std::string& id, const std::string& assetClass);
    void createInfoButton();
    // "Saved", or the problem that kept the picture from being saved.
    std::shared_ptr<kestrel::Dialog> saveOutcomeDialog(const WriteOutcome& outcome);
    // The step items are there while there is a step to take.
    void showStepItems();
    void onHistoryStep();
    void playEntrance();
    void openGallery();
    // Behind the parental gate, printing the picture or saving it as a file; a changed picture is
    // saved first.
    void printOrSave();
    void onPrintGatePassed();
    void offerPrintOrSave(const std::string& id);
    std::shared_ptr<display::DisplayObjectContainer> makeGalleryBackItem();
    std::shared_ptr<display::DisplayObject> toolbarView() const;
    void stopAnimations();

    std::string screenName_;
    std::optional<PictureSaver> saver_;    // from create
    std::shared_ptr<PictureDraft> draft_;  // from create
    PainterLayout layout_{};
    std::shared_ptr<display::FitArea> area_;
    std::vector<display::ListenerId> historyListeners_;  // on the canvas, one per history type
    std::int32_t historyStepCount_ = 0;
    std::int32_t lastAnimatedFaceFrame_ = 0;
    std::shared_ptr<motion::DelayedCall> faceReset_;
    std::optional<SaveOffer> offer_;
    std::uint64_t offersMade_ = 0;
    bool left_ = false;  // on the way to another screen: its picture has been answered for
    // The stored picture that holds what the canvas shows, until the next change.
    std::optional<std::string> savedPicture_;
    std::shared_ptr<PictureForAdults> forAdults_;  // made when an adult first asks for it
};

}  // namespace smudge
