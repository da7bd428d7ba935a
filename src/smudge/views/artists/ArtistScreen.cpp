#include "smudge/views/artists/ArtistScreen.h"

#include "assets/Library.h"
#include "display/Shape.h"
#include "host/UserFolders.h"
#include "kestrel/Device.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "kestrel/utils/Log.h"
#include "motion/Ease.h"
#include "motion/Juggler.h"
#include "smudge/Constants.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/DraftFolder.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/PictureDraft.h"
#include "smudge/canvas/SavedPixels.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/controls/Subset.h"
#include "smudge/controls/ProblemDialog.h"
#include "smudge/controls/SubsetLayout.h"
#include "smudge/controls/Tool.h"
#include "smudge/services/IStorage.h"
#include "smudge/services/ITrackerService.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/PictureForAdults.h"
#include "smudge/utils/ShapeUtil.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/HomeScreen.h"
#include "smudge/views/ScreenRegistry.h"
#include "text/Translation.h"

#include <algorithm>
#include <utility>

namespace smudge {
namespace {

constexpr const char* StartNewAction = "startNew";
constexpr const char* GalleryAction = "gallery";
constexpr const char* HomeAction = "home";
constexpr const char* StepBackAction = "stepBack";
constexpr const char* StepForwardAction = "stepForward";
constexpr const char* PrintAction = "print";

// The tools' sounds by their place in the column, and the sound of a pick from a palette.
constexpr std::pair<const char*, const char*> ToolSounds[] = {
    {"Tool01Sound", "tool1"}, {"Tool02Sound", "tool2"}, {"Tool03Sound", "tool3"},
    {"Tool04Sound", "tool4"}, {"Tool05Sound", "tool5"}, {"SubsetToolSound", "subsetTool"},
};

// The face changes at every fourth change to the picture and holds for a while.
constexpr std::int32_t StepsPerFace = 4;
// The faces sit on frames 10, 20 and so on up to 80, eight in all; frame 1 is the face at rest.
constexpr std::int32_t FaceFrameStep = 10;
constexpr std::int32_t LastFaceFrame = 80;
constexpr double FaceHoldSeconds = 1.4;

constexpr double ToolbarFadeSeconds = 0.4;
constexpr double ToolSlideSeconds = 0.3;
// Each piece starts this much after the one above it. With five tools the face is the sixth piece:
// it starts at 5 * 0.08 = 0.4 s and lands at 0.7 s, before the canvas starts at 1 s.
constexpr double ToolSlideStagger = 0.08;
constexpr double CanvasGrowSeconds = 0.5;
constexpr double CanvasGrowDelay = 1;

// The gallery's toolbar scales its items to its height: this much room above and below the face.
constexpr double BackItemExtraHeight = 36;

}  // namespace

// Only keeps its arguments. A virtual call such as getTools would not reach the subclass from
// here, so the building waits for create.
ArtistScreen::ArtistScreen(std::string screenName, std::optional<std::string> snapshotId)
    : snapshotId(std::move(snapshotId)), screenName_(std::move(screenName)) {}

void ArtistScreen::create() {
    ViewScreen::create();
    left_ = false;
    offer_.reset();
    savedPicture_.reset();
    layout_ = PainterLayout::measure();
    historyStepCount_ = 0;
    lastAnimatedFaceFrame_ = 0;
    dialogService = GetService<kestrel::IDialogService>();
    saver_.emplace(screenName_, GetService<ITrackerService>());
    auto library = GetService<assets::Library>();

    navigationToolbar()
        ->setTint(backgroundColor)
        .setBackground(library->create("NavigationToolbarBackground"))
        .addToRight(library->create("AddButton"), StartNewAction)
        .addToRight(library->create("GalleryButton"), GalleryAction)
        .addToLeft(library->create("HomeButton"), HomeAction)
        .addToLeft(library->create("PrintButton"), PrintAction);

    area_ = std::make_shared<display::FitArea>(kestrel::Device::contentSize());
    area_->setFillColor(backgroundColor);
    addChild(area_);

    tools = getTools();
    auto& sounds = kestrel::SoundManager::Instance();
    for (const auto& [soundClass, key] : ToolSounds) sounds.addLibrarySound(soundClass, key);

    for (std::size_t i = 0; i < tools.size(); ++i) {
        const auto& tool = tools[i];
        // Five sounds by place in the column; a sixth tool takes the first one's again.
        tool->soundName = "tool" + std::to_string(i % 5 + 1);
        // Scripts and tests find a tool by its id.
        tool->setScriptId(tool->id());
        tool->Create(layout_.toolSize);
        tool->setPosition(layout_.toolHorizontalMargin + layout_.toolSize / 2,
                          layout_.canvasTop + layout_.toolSize / 2 +
                              (layout_.toolSize + layout_.toolVerticalMargin) * double(i));
        tool->Clicked().subscribe(
            [this](const std::shared_ptr<Tool>& clicked) { onPrimaryToolClicked(clicked); });
    }

    createInfoButton();

    canvas = std::make_shared<Canvas>(layout_.canvasWidth, layout_.canvasHeight);
    canvas->setPosition(layout_.canvasLeft, kestrel::Device::toolbarHeight() + layout_.canvasMargin);
    canvas->state()->changed.subscribe([this](bool) { showStepItems(); });
    canvas->state()->forwardChanged.subscribe([this](bool) { showStepItems(); });
    for (const auto& type : HistoryEvent::Types)
        historyListeners_.push_back(canvas->addEventListener(type, [this](display::Event&) {
            onHistoryStep();
            showStepItems();
        }));
    draft_ = PictureDraft::follow(*canvas, screenName_);

    toolbarSubsetManager = std::make_shared<SubsetLayout>();

    for (const auto& tool : tools) addChild(tool);
    addChildren(infoButton, canvas, toolbarSubsetManager);
}

void ArtistScreen::openBrushColors(const std::shared_ptr<Tool>& tool, const std::string& paletteClass,
                                   const std::shared_ptr<AbstractDrawingLayer>& layer) {
    auto subset = std::make_shared<Subset>(GetService<assets::Library>()->createClip(paletteClass), tool,
                                           Subset::TypeColorPicker);
    // The palette holds the layer weakly: it does not keep a discarded layer alive, and a pick
    // made after the layer is gone does nothing.
    subset->onColorPicked.subscribe([weak = std::weak_ptr<AbstractDrawingLayer>(layer)](std::uint32_t color) {
        if (auto drawing = weak.lock()) drawing->setBrushColor(color);
    });
    toolbarSubsetManager->showSubset(subset);
}

void ArtistScreen::openPicture() {
    if (auto draft = DraftFolder::find(screenName_, snapshotId)) {
        if (reopen(*draft->picture, true)) {
            kestrel::Log::line("Draft restored: " + draft->manifest);
            // A draft of a saved picture comes back as that picture.
            if (!draft->picture->id.empty()) snapshotId = draft->picture->id;
            draft_->adopt(*draft);
            canvas->state()->keepUnsaved();
            return;
        }
        DraftFolder::drop(*draft, "it cannot be put back on the " + screenName_);
    }
    draft_->setOrigin(snapshotId);
    if (!snapshotId) return;
    auto saved = GetService<IStorage>()->getObject(*snapshotId).record<Snapshot>();
    // The gallery offers only pictures it has; one that cannot be read opens as a new picture.
    if (!saved || !reopen(*saved, false)) {
        kestrel::Log::line("Snapshot not found: " + *snapshotId);
        return;
    }
    // Until its first change, the canvas shows this stored picture: printing it needs no save.
    savedPicture_ = snapshotId;
}

void ArtistScreen::forgetOrigin() { draft_->setOrigin(std::nullopt); }

bool ArtistScreen::reopenDrawing(const Snapshot& picture, bool draft, AbstractDrawingLayer& layer) {
    const auto* saved = dynamic_cast<const DrawingCanvasSnapshot*>(&picture);
    if (!saved) return false;
    const std::string folder = draft ? Constants::DraftFolder : Constants::ContentFolder;
    const display::Rect& bounds = canvas->defaultBounds();
    const int width = int(bounds.width), height = int(bounds.height);
    auto photo = SavedPixels::readRaw(folder, saved->backgroundBitmapDataFile, bounds, width, height);
    auto drawing = SavedPixels::readRaw(folder, saved->drawingBitmapDataFile, bounds, width, height);
    const bool photoLost = saved->backgroundBitmapDataFile && !photo;
    const bool drawingLost = saved->drawingBitmapDataFile && !drawing;
    if (draft && (photoLost || drawingLost)) return false;
    if (photoLost || drawingLost) {
        // The JPEG holds the whole picture as it was saved: over a photo it becomes the print,
        // with the paint already in it; else it becomes the paint.
        if (auto whole = SavedPixels::readPicture(saved->picture, width, height)) {
            kestrel::Log::line("Picture " + saved->id + " reopened from its JPEG");
            if (saved->backgroundBitmapDataFile) {
                photo = whole;
                drawing.reset();
            } else {
                drawing = whole;
            }
        }
    }
    // Without the picture the drawing lies on the background, without the drawing the picture is bare.
    if (photo) layer.setBackgroundBitmapData(photo, false);
    if (drawing) layer.resetDrawingBitmap(drawing);
    return true;
}

std::shared_ptr<Tool> ArtistScreen::newTool(const std::string& id, const std::string& assetClass) {
    return std::make_shared<Tool>(GetService<assets::Library>()->create(assetClass), id);
}

// Makes the face button at the foot of the tool column, on the same centre line as the tools. It
// is not part of tools, so loops over that list leave it out.
void ArtistScreen::createInfoButton() {
    using kestrel::Device;
    const double s = Device::scaleFactor();
    auto face = getInfoButtonAsset();
    face->gotoAndStop(1);
    // With toolSize 100, scale 2 and an allowance of 20, the size is 70 + 40 = 110 on a tablet and
    // 80 + 40 = 120 elsewhere.
    const double size = layout_.toolSize * (Device::isTablet() ? 0.7 : 0.8) + infoFaceAllowance() * s;
    infoButton = std::make_shared<Tool>(face);
    infoButton->Create(size);
    // The height is read only after Create has been given the size. With toolbarBottom 700, scale
    // 2 and a height of 110, the middle lies at 700 - 30 - 55 = 615.
    infoButton->setPosition(layout_.toolHorizontalMargin + layout_.toolSize / 2,
                            layout_.toolbarBottom - 15 * s - infoButton->height() / 2);
    infoButton->Clicked().subscribe([this](const std::shared_ptr<Tool>&) {
        navigator()->pushModal<ArtistInfoScreen>(artistName, artistDescription, backgroundColor);
        kestrel::SoundManager::Instance().playSound(HomeScreen::PopupSound);  // the home screen registers it
    });
}

// Gives null when there is no toolbar or it is not a display object, so callers test the result
// before they animate it.
std::shared_ptr<display::DisplayObject> ArtistScreen::toolbarView() const {
    return std::dynamic_pointer_cast<display::DisplayObject>(navigationToolbar());
}

// Only a new picture that is being pushed gets the entrance. That path skips ViewScreen::show, so
// playEntrance has to dispatch shown itself when it ends; a reopened picture, or any other action,
// takes the ordinary way.
void ArtistScreen::show(const std::string& action) {
    if (action == kestrel::INavigator::PushAction && !snapshotId) {
        log("show:", action);
        playEntrance();
        return;
    }
    ViewScreen::show(action);
}

void ArtistScreen::hide(const std::string& action) {
    // Beneath a modal screen the picture stays; every other way out leaves it.
    if (action != kestrel::INavigator::PushModalAction) left_ = true;
    ViewScreen::hide(action);
}

// The tweens run from the given values to where the pieces already are, so create must have placed
// everything first. The callbacks hold raw pointers, which is why stopAnimations has to kill these
// tweens before the pieces are released.
void ArtistScreen::playEntrance() {
    auto& juggler = motion::Juggler::main();
    // Only the moving pieces are drawn while they come in.
    area_->setVisible(false);
    // The tools take no taps while they move, yet are not dimmed, as they would look switched off
    // on their way in.
    toggleToolbar(false, false);

    if (auto bar = toolbarView()) {
        // Each piece is drawn from a bitmap during its own tween, and its onComplete turns that
        // off again.
        bar->setCacheAsBitmap(true);
        juggler.from(bar, ToolbarFadeSeconds, motion::TweenVars().alpha(0).onComplete([raw = bar.get()] {
            raw->setCacheAsBitmap(false);
        }));
    }

    // A copy of the list, so that the face can join the end of the row without becoming one of the
    // tools.
    std::vector<std::shared_ptr<display::DisplayObject>> column(tools.begin(), tools.end());
    column.push_back(infoButton);
    for (std::size_t i = 0; i < column.size(); ++i) {
        const auto& piece = column[i];
        piece->setCacheAsBitmap(true);
        juggler.from(piece, ToolSlideSeconds,
                     motion::TweenVars()
                         .x(-layout_.canvasLeft)
                         .delay(ToolSlideStagger * double(i))
                         .ease(motion::Ease::backOut)
                         .onComplete([raw = piece.get()] { raw->setCacheAsBitmap(false); }));
    }

    const display::Rect& content = kestrel::Device::contentSize();
    canvas->setCacheAsBitmap(true);
    // The canvas grows from a point in the middle of the content to its own place and size. It is
    // the last to finish, at 1 + 0.5 = 1.5 s, so its onComplete closes the whole entrance: the
    // area is drawn again, the tools are enabled and shown is dispatched.
    juggler.from(canvas, CanvasGrowSeconds,
                 motion::TweenVars()
                     .x(content.width / 2)
                     .y(content.height / 2)
                     .scale(0)
                     .delay(CanvasGrowDelay)
                     .ease(motion::Ease::quartOut)
                     .onComplete([this] {
                         canvas->setCacheAsBitmap(false);
                         area_->setVisible(true);
                         toggleToolbar(true);
                         shown().dispatch();
                     }));
}

// Each button answers the tap at once, also when the save question comes before its action.
void ArtistScreen::onNavigationToolbarAction(const std::string& itemId) {
    if (itemId == HomeAction) {
        ActionSounds::play(ActionSounds::Home);
        shouldWeSaveWork([this] { navigator()->popToRoot(); });
    } else if (itemId == StartNewAction) {
        ActionSounds::play(ActionSounds::NewPicture);
        shouldWeSaveWork([this] {
            resetCanvas();
            savedPicture_.reset();
        });
    } else if (itemId == GalleryAction) {
        ActionSounds::play(ActionSounds::GalleryOpen);
        shouldWeSaveWork([this] { openGallery(); });
    } else if (itemId == StepBackAction) {
        ActionSounds::play(ActionSounds::StepBack);
        canvas->endPress();
        canvas->state()->stepBack();
        draft_->pictureChanged();
        savedPicture_.reset();
    } else if (itemId == StepForwardAction) {
        ActionSounds::play(ActionSounds::StepForward);
        canvas->endPress();
        canvas->state()->stepForward();
        draft_->pictureChanged();
        savedPicture_.reset();
    } else if (itemId == PrintAction) {
        ActionSounds::play(ActionSounds::PictureTap);
        printOrSave();
    }
}

void ArtistScreen::printOrSave() {
    canvas->endPress();
    // A new picture with nothing on it yet has nothing to print.
    if (!savedPicture_ && !canvas->state()->dirty()) return;
    ParentalGate::present(dialogService, ParentalGate::Purpose::PrintOrSave,
                          [this, weakSelf = weak_from_this()] {
                              if (!weakSelf.expired() && canvas) onPrintGatePassed();
                          });
}

void ArtistScreen::onPrintGatePassed() {
    // Printing works on the saved picture, as in the gallery: a changed one is saved first.
    const auto offer = [this] {
        if (savedPicture_) offerPrintOrSave(*savedPicture_);
    };
    if (savedPicture_)
        offer();
    else
        offerToSave(offer, false);
}

void ArtistScreen::offerPrintOrSave(const std::string& id) {
    auto storage = GetService<IStorage>();
    std::shared_ptr<SnapshotSummary> summary;
    for (const auto& entry : SnapshotSummaryList::read(*storage))
        if (entry->id == id) summary = entry;
    // A list that lost the entry: the record still names the picture.
    if (!summary) {
        auto record = storage->getObject(id).record<Snapshot>();
        summary = std::make_shared<SnapshotSummary>(id, record ? record->date : std::string(),
                                                    record ? record->name : std::string(), std::string(),
                                                    screenName_);
    }
    if (!forAdults_)
        forAdults_ =
            std::make_shared<PictureForAdults>(dialogService, storage, host::UserFolders::pictures());
    forAdults_->offerChoices(summary);
}

void ArtistScreen::resetCanvas() {
    canvas->reset();
    forgetOrigin();
}

void ArtistScreen::shouldWeSaveWork(std::function<void()> then) { offerToSave(std::move(then), true); }

void ArtistScreen::offerToSave(std::function<void()> then, bool leaves) {
    // A flower still growing under the finger, or a part still being dragged in, is a change.
    canvas->endPress();
    if (offer_) {
        offer_->then = std::move(then);
        offer_->leaves = leaves;
        return;
    }
    if (!canvas->state()->dirty()) {
        then();
        return;
    }
    askToSave(std::move(then), leaves);
}

void ArtistScreen::askToSave(std::function<void()> then, bool leaves) {
    const auto id = ++offersMade_;
    offer_ = SaveOffer{id, std::move(then), leaves};
    auto library = GetService<assets::Library>();
    auto question = std::make_shared<kestrel::Dialog>(
        library->createClip("SaveCanvasConfirmationAlert"), text::tr("Ponle un nombre divertido"),
        text::tr("Sí"), text::tr("No"), text::tr("¿Quieres guardar este cuadro?"));
    // The answer may come after the screen has gone, or from a question that was dropped.
    const auto stillOn = offerStillOn(id);
    question->onResult().subscribeOnce([this, stillOn](bool ok, const std::optional<std::string>& name) {
        if (stillOn()) onSaveAnswered(ok, name.value_or(""));
    });
    question->onClose().subscribeOnce([this, stillOn] {
        if (stillOn()) onSaveQuestionClosed();
    });
    dialogService->presentDialog(question);
}

std::function<bool()> ArtistScreen::offerStillOn(std::uint64_t id) {
    return
        [weakSelf = weak_from_this(), this, id] { return !weakSelf.expired() && offer_ && offer_->id == id; };
}

void ArtistScreen::onSaveAnswered(bool yes, const std::string& name) {
    offer_->answered = true;
    // Answered, the question ends the draft: the picture is in the gallery, or given up. A "No"
    // before a print gives nothing up: the child stays with the picture, which keeps its draft.
    if (!yes) {
        if (offer_->leaves) draft_->end();
        endOffer(true);
        return;
    }
    // No taps while the files are written: the answer comes a few milliseconds later.
    setMouseChildren(false);
    const auto storedAs = std::make_shared<std::optional<std::string>>();
    *storedAs = saver_->save(*canvas, name,
                             [this, weakSelf = weak_from_this(), stillOn = offerStillOn(offer_->id),
                              draft = draft_, storedAs](const WriteOutcome& outcome) {
                                 // A picture that did not reach the gallery keeps its draft.
                                 if (outcome.written()) draft->end();
                                 if (weakSelf.expired()) return;
                                 setMouseChildren(true);
                                 if (!stillOn()) return;
                                 if (outcome.written()) savedPicture_ = *storedAs;
                                 onPictureSaved(outcome);
                             });
}

void ArtistScreen::onSaveQuestionClosed() {
    // Closed without an answer (the back key, the app asked to end): the child stays with the picture.
    if (!offer_->answered) endOffer(false);
}

void ArtistScreen::onPictureSaved(const WriteOutcome& outcome) {
    auto shown = saveOutcomeDialog(outcome);
    if (outcome.written()) {
        // Subscribed before it is presented: the dialog service lets the dialog go on close.
        shown->onClose().subscribeOnce([this, stillOn = offerStillOn(offer_->id)] {
            if (stillOn()) endOffer(true);
        });
    } else {
        // After a failed save the child stays with the picture, which keeps its changes.
        endOffer(false);
    }
    dialogService->presentDialog(shown);
}

void ArtistScreen::endOffer(bool goOn) {
    auto then = std::move(offer_->then);
    offer_.reset();
    if (goOn && then) then();
}

void ArtistScreen::askToQuit(const std::function<void()>& quit) {
    if (left_ || !canvas) {
        quit();
        return;
    }
    shouldWeSaveWork(quit);
}

void ArtistScreen::askToGoBack(const std::function<void()>& back) {
    if (left_ || !canvas) {
        back();
        return;
    }
    if (toolbarSubsetManager->current()) {
        toolbarSubsetManager->dispose();
        return;
    }
    shouldWeSaveWork(back);
}

std::shared_ptr<kestrel::Dialog> ArtistScreen::saveOutcomeDialog(const WriteOutcome& outcome) {
    switch (outcome.kind) {
        case WriteOutcome::Kind::Written:
            return std::make_shared<kestrel::Dialog>(GetService<assets::Library>()->createClip("BasicAlert"),
                                                     text::tr("Cuadro guardado correctamente"),
                                                     text::tr("Ok"));
        // Whatever the disk refused, the child can only try again.
        case WriteOutcome::Kind::DiskFull:
        case WriteOutcome::Kind::IoError:
            break;
    }
    return problemDialog(text::tr("No se pudo guardar el cuadro. Inténtalo de nuevo por favor"));
}

std::shared_ptr<kestrel::Dialog> ArtistScreen::problemDialog(const std::string& message) {
    return ProblemDialog::create(*GetService<assets::Library>(), message);
}

void ArtistScreen::openGallery() {
    // When no screen is registered under the name, open returns false and the child stays with the
    // picture.
    if (!ScreenRegistry::open(ScreenRegistry::GalleryScreen, *navigator(),
                              ScreenRegistry::Arguments::withBackItem(makeGalleryBackItem())))
        kestrel::Log::line(std::string("No screen for: ") + ScreenRegistry::GalleryScreen);
}

// Makes the gallery's way back from a face of its own, since the clip in the info button stays on
// this screen. A face 100 high gets a fully transparent rectangle of 136, placed at y -68, which
// leaves 18 above and below a face centred on its origin.
std::shared_ptr<display::DisplayObjectContainer> ArtistScreen::makeGalleryBackItem() {
    auto face = getInfoButtonAsset();
    face->gotoAndStop(1);
    // Moves a clip drawn around its own middle right by half its width, so that its left edge
    // falls at the item's origin.
    face->setX(face->x() + face->width() / 2);
    const double height = face->height() + BackItemExtraHeight;
    auto room = ShapeUtil::GetRectangle(face->width(), height, 0x000000, 0);
    room->setY(-height / 2);
    auto item = std::make_shared<display::Sprite>();
    item->addChild(room);
    item->addChild(face);
    return item;
}

// The two step items come and go together, back then forward, each shown only while it has a
// step to take: while either has one, both keep their places, so a finger tapping one of them
// again and again never lands on the other, nor on the gallery.
void ArtistScreen::showStepItems() {
    auto bar = navigationToolbar();
    if (!bar || !canvas || !canvas->state()) return;
    const CanvasState& state = *canvas->state();
    const bool back = state.canStepBack(), forward = state.canStepForward();
    if (!back && !forward) {
        for (const char* id : {StepBackAction, StepForwardAction})
            if (bar->hasItem(id)) bar->removeItem(id);
        return;
    }
    auto library = GetService<assets::Library>();
    if (!bar->hasItem(StepBackAction)) bar->addToRight(library->create("StepBackButton"), StepBackAction);
    if (!bar->hasItem(StepForwardAction))
        bar->addToRight(library->create("StepForwardButton"), StepForwardAction);
    bar->getItem(StepBackAction)->setVisible(back);
    bar->getItem(StepForwardAction)->setVisible(forward);
}

void ArtistScreen::onHistoryStep() {
    savedPicture_.reset();
    if (++historyStepCount_ < StepsPerFace) return;
    historyStepCount_ = 0;
    // After the last face the faces begin again.
    lastAnimatedFaceFrame_ =
        lastAnimatedFaceFrame_ >= LastFaceFrame ? FaceFrameStep : lastAnimatedFaceFrame_ + FaceFrameStep;
    auto face = std::dynamic_pointer_cast<display::MovieClip>(infoButton->asset());
    if (!face) return;
    face->gotoAndStop(lastAnimatedFaceFrame_);
    // A new face holds for its full time.
    if (faceReset_) faceReset_->kill();
    faceReset_ = motion::Juggler::main().delayedCall(FaceHoldSeconds, [this, face] {
        face->gotoAndStop(1);
        faceReset_.reset();
    });
}

void ArtistScreen::toggleToolbar(bool enabled, bool dim) {
    for (const auto& tool : tools) tool->toggleEnabled(enabled, dim);
}

// An id that no tool has changes nothing.
void ArtistScreen::toggleToolById(const std::string& id, bool enabled, bool dim) {
    auto found =
        std::find_if(tools.begin(), tools.end(), [&id](const auto& tool) { return tool->id() == id; });
    if (found != tools.end()) (*found)->toggleEnabled(enabled, dim);
}

// The juggler finds tweens by the address of their target, so this has to run while the pointers
// are still set. The null checks cover a screen whose pieces were not made or are already
// released.
void ArtistScreen::stopAnimations() {
    auto& juggler = motion::Juggler::main();
    if (auto bar = toolbarView()) juggler.killTweensOf(bar.get());
    for (const auto& tool : tools) juggler.killTweensOf(tool.get());
    if (infoButton) juggler.killTweensOf(infoButton.get());
    if (canvas) juggler.killTweensOf(canvas.get());
    if (faceReset_) {
        faceReset_->kill();
        faceReset_.reset();
    }
}

void ArtistScreen::dispose() {
    // The entrance and the face must not run on into what is released below.
    stopAnimations();
    ViewScreen::dispose();
    if (canvas)
        for (auto id : historyListeners_) canvas->removeEventListener(id);
    historyListeners_.clear();
    area_.reset();
    for (const auto& tool : tools) tool->dispose();
    tools.clear();
    if (infoButton) {
        infoButton->dispose();
        infoButton.reset();
    }
    // Before the canvas goes: a change not written yet is recorded from it.
    if (draft_) {
        draft_->dispose();
        draft_.reset();
    }
    if (canvas) {
        canvas->dispose();
        canvas.reset();
    }
    if (toolbarSubsetManager) {
        toolbarSubsetManager->dispose();
        toolbarSubsetManager.reset();
    }
    dialogService.reset();
    forAdults_.reset();
    savedPicture_.reset();
    saver_.reset();
    offer_.reset();
    snapshotId.reset();
}

}  // namespace smudge
