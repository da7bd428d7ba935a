/*
 * Keeps undo and redo as two stacks and passes each step between them. An event from the canvas
 * pushes its step on the history, stepping back moves the newest one to the other stack, and
 * stepping forward returns it. A new change disposes the steps waiting there. The dirty flag
 * follows these moves through setDirty, which tells listeners only of real changes.
 */
#include "smudge/canvas/model/CanvasState.h"

#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/IStep.h"
#include "smudge/model/ITrackerService.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace smudge {
namespace {

constexpr const char* Category = "Canvas";
constexpr const char* EditAction = "Edit canvas";

// Each history type carries one kind of step, so the type names the edit.
const std::map<std::string, std::string>& editLabels() {
    // Needs an entry for each type in HistoryEvent::Types: the constructor listens to all of them,
    // and record looks the label up with at, which throws for a type without one.
    static const std::map<std::string, std::string> labels = {
        {HistoryEvent::TypeShapeAddStep, "Add shape"},
        {HistoryEvent::TypeShapeMoveStep, "Move shape"},
        {HistoryEvent::TypeShapeDeleteStep, "Delete shape"},
        {HistoryEvent::TypeBackgroundStep, "Change background color"},
        {HistoryEvent::TypeDrawingStep, "Draw"},
    };
    return labels;
}

}  // namespace

CanvasState::CanvasState(Canvas& canvas)
    : canvas_(&canvas), tracker_(kestrel::Kestrel::locator()->GetService<ITrackerService>()) {
    for (const auto& type : HistoryEvent::Types)
        listeners_.push_back(canvas.addEventListener(type, [this](display::Event& event) { record(event); }));
}

void CanvasState::stepBack() {
    if (history_.empty()) return;
    auto step = history_.back();
    history_.pop_back();
    step->back();
    stepsBack_.push_back(step);
    // Undoing the last remaining step returns the picture to where the history began, so it counts
    // as unsaved only if keepUnsaved was called. After three steps, two undos leave the flag alone
    // and the third one settles it.
    if (history_.empty()) setDirty(unsavedBeneath_);
    // A size of 1 after the push means the stack was empty before, so listeners hear of the change
    // once and not on each further undo.
    if (stepsBack_.size() == 1) forwardChanged.dispatch(true);
    tracker_->trackEvent(Category, EditAction, std::string("Step back"));
}

void CanvasState::stepForward() {
    if (stepsBack_.empty()) return;
    auto step = stepsBack_.back();
    stepsBack_.pop_back();
    step->forward();
    history_.push_back(step);
    setDirty(true);
    if (stepsBack_.empty()) forwardChanged.dispatch(false);
    tracker_->trackEvent(Category, EditAction, std::string("Step forward"));
}

void CanvasState::forgetStepsForward() {
    if (stepsBack_.empty()) return;
    for (const auto& step : stepsBack_) step->dispose();
    stepsBack_.clear();
    forwardChanged.dispatch(false);
}

void CanvasState::keepUnsaved() {
    unsavedBeneath_ = true;
    setDirty(true);
}

void CanvasState::reset() {
    disposeSteps();
    unsavedBeneath_ = false;
    setDirty(false);
}

// The steps are disposed before the cache folder goes, since drawing steps keep their files in it.
// The error_code form of remove_all reports a failure without throwing, and a folder that does not
// exist is no error.
void CanvasState::dispose() {
    if (canvas_)
        for (auto id : listeners_) canvas_->removeEventListener(id);
    listeners_.clear();
    // Nobody is told that the steps go with the canvas.
    forwardChanged.unsubscribeAll();
    disposeSteps();
    const auto& storage = kestrel::Device::appStoragePath();
    if (!storage.empty()) {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(storage) / Constants::CacheFolder, error);
        // What is left there is removed again at the next start.
        if (error) kestrel::Log::line("Cache not deleted: " + error.message());
    }
    changed.unsubscribeAll();
    canvas_ = nullptr;
    // With both stacks empty by now, stepBack and stepForward return before they would reach the
    // tracker.
    tracker_.reset();
    dirty_ = false;
    unsavedBeneath_ = false;
}

void CanvasState::record(const display::Event& event) {
    const auto* history = dynamic_cast<const HistoryEvent*>(&event);
    if (!history || !history->step()) return;
    // A step forward expects the picture as its undo left it. The new change breaks that, so the
    // undone steps are disposed before it is recorded.
    forgetStepsForward();
    history_.push_back(history->step());
    setDirty(true);
    tracker_->trackEvent(Category, EditAction, editLabels().at(event.type()));
}

void CanvasState::setDirty(bool dirty) {
    // Without this test every recorded step would dispatch changed again.
    if (dirty_ == dirty) return;
    dirty_ = dirty;
    changed.dispatch(dirty);
}

void CanvasState::disposeSteps() {
    forgetStepsForward();
    // Oldest first, as they were recorded.
    for (const auto& step : history_) step->dispose();
    history_.clear();
}

}  // namespace smudge
