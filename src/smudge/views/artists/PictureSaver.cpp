/*
 * Stores a painter's picture through a SnapshotManager and tells the caller how it went. save
 * returns the id the snapshot was given, while the effects of the write, such as the sound and the
 * tracking, happen in the manager's callback, with done called last.
 */
#include "smudge/views/artists/PictureSaver.h"

#include "kestrel/media/SoundManager.h"
#include "kestrel/utils/Log.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/model/ITrackerService.h"

#include <stdexcept>
#include <utility>

namespace smudge {
namespace {

constexpr const char* Category = "Canvas";
constexpr const char* SaveAction = "Save canvas";

}  // namespace

PictureSaver::PictureSaver(std::string screenName, std::shared_ptr<ITrackerService> tracker)
    : screenName_(std::move(screenName)), tracker_(std::move(tracker)) {
    kestrel::SoundManager::Instance().addLibrarySound("SaveCanvasSound", SaveSound);
}

std::optional<std::string> PictureSaver::save(Canvas& canvas, const std::string& name,
                                              std::function<void(const WriteOutcome&)> done) const {
    if (!canvas.state()->dirty()) {
        // done runs before save returns here, so the caller has to be ready for it by then.
        done({});
        return std::nullopt;
    }
    SnapshotManager manager(canvas, screenName_);
    const std::string id = manager.takeSnapshot(name).snapshot()->id;
    // The callback captures the tracker, done and a weak canvas but not this, so it can run after
    // the saver is gone. If the canvas is gone too, there are just no steps to forget.
    manager
        .save([tracker = tracker_, done = std::move(done),
               weakCanvas =
                   std::weak_ptr<display::DisplayObject>(canvas.shared())](const WriteOutcome& outcome) {
            if (outcome.written()) {
                // What was stepped back is no part of the picture stored.
                if (auto stored = weakCanvas.lock())
                    if (auto* state = static_cast<Canvas&>(*stored).state()) state->forgetStepsForward();
                tracker->trackEvent(Category, SaveAction, std::string(SaveAction));
                kestrel::SoundManager::Instance().playSound(SaveSound);
            } else {
                kestrel::Log::line("Picture not saved: " + outcome.text);
                tracker->trackException(std::runtime_error("Picture not saved: " + outcome.text), false);
            }
            done(outcome);
        })
        .dispose();
    // The id comes back whether or not the write succeeds; the outcome given to done tells if a
    // picture is stored under it.
    return id;
}

}  // namespace smudge
