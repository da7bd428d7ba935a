#pragma once

#include "display/Event.h"
#include "kestrel/IDisposable.h"
#include "signals/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace smudge {

class Canvas;
class IStep;
class ITrackerService;

// The undo history of one canvas and whether its picture holds unsaved work. It records every
// history event that reaches the canvas and reports each edit to the trackers; saving is the
// painter screen's. Steps stepped back wait to be brought again until the next change, a save or
// a new picture.
class CanvasState final : public kestrel::IDisposable {
public:
    explicit CanvasState(Canvas& canvas);

    bool dirty() const { return dirty_; }
    signals::Signal<bool> changed;  // the new value of dirty, on every change and only then
    // Whether there is a step to undo.
    bool canStepBack() const { return !history_.empty(); }
    bool canStepForward() const { return !stepsBack_.empty(); }
    signals::Signal<bool> forwardChanged;  // the new value of canStepForward, on every change and only then

    // Undoes the newest step and keeps it for a step forward; nothing at all when there is none.
    void stepBack();
    // Brings again the step stepped back last; nothing at all when there is none.
    void stepForward();
    // Forgets the steps stepped back: a save stores the picture as it stands.
    void forgetStepsForward();
    // The canvas holds unsaved work that no step records (a picture brought back from its draft):
    // it stays dirty, also once every later step is undone, until the next reset.
    void keepUnsaved();
    // Forgets every step: a new picture.
    void reset();
    // Also deletes the cache folder, where drawing steps keep their files.
    void dispose() override;

private:
    void record(const display::Event& event);
    void setDirty(bool dirty);
    void disposeSteps();

    Canvas* canvas_;  // the canvas owns this state
    std::shared_ptr<ITrackerService> tracker_;
    std::vector<std::shared_ptr<IStep>> history_;    // oldest first, no bound
    std::vector<std::shared_ptr<IStep>> stepsBack_;  // the one stepped back last at the end
    std::vector<display::ListenerId> listeners_;     // on the canvas, one per history type
    bool dirty_ = false;
    bool unsavedBeneath_ = false;  // from keepUnsaved until the next reset
};

}  // namespace smudge
