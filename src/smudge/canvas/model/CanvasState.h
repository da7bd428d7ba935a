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
// painter screen's.
class CanvasState final : public kestrel::IDisposable {
public:
    explicit CanvasState(Canvas& canvas);

    bool dirty() const { return dirty_; }
    signals::Signal<bool> changed;  // the new value of dirty, on every change and only then

    // Whether there is a step to undo.
    bool canStepBack() const { return !history_.empty(); }
    // Undoes and forgets the newest step; nothing at all when there is none.
    void stepBack();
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
    std::vector<std::shared_ptr<IStep>> history_;  // oldest first, no bound
    std::vector<display::ListenerId> listeners_;   // on the canvas, one per history type
    bool dirty_ = false;
    bool unsavedBeneath_ = false;  // from keepUnsaved until the next reset
};

}  // namespace smudge
