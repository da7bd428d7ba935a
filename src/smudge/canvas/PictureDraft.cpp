/*
 * Copies the picture on a canvas into a Round and writes it to the draft folder, one round at a
 * time. History events and pictureChanged set pending_ and post a flush; flush has record gather
 * the layers through a Recorder, and start queues the pixel files. fileEnded counts them down,
 * writeManifest follows when all were written, and roundEnded swaps the bookkeeping over and
 * starts what waited. While writing_ is set, new changes only stay pending. Replaced files go
 * after the new manifest has landed, so a round that fails leaves the draft before intact.
 */
#include "smudge/canvas/PictureDraft.h"

#include "display/BitmapData.h"
#include "display/Stage.h"
#include "host/UiThread.h"
#include "kestrel/Kestrel.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/AbstractShapeLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/ICanvasLayer.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/DateUtil.h"
#include "smudge/utils/FileStreamAsyncWritter.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace smudge {

// Hears from each layer what the draft keeps of the picture.
class PictureDraft::Recorder final : public IPictureRecorder {
public:
    Recorder(PictureDraft& draft, const Canvas& canvas) : draft_(draft), canvas_(canvas) {}

    void recordBackgroundColor(std::int32_t color) override { backgroundColor_ = color; }
    void recordPainting(const display::FitArea::Placement& placement) override { painting_ = placement; }

    void recordShapes(const AbstractShapeLayer& layer) override {
        auto picture = std::make_shared<ShapeCanvasSnapshot>();
        picture->backgroundColor = backgroundColor_;
        picture->canvasWidth = canvas_.defaultBounds().width;
        picture->canvasHeight = canvas_.defaultBounds().height;
        if (painting_) picture->setPainting(*painting_);
        picture->shapes = SnapshotManager::shapesOf(layer);
        round.picture = std::move(picture);
    }

    void recordDrawing(const AbstractDrawingLayer& layer) override {
        auto picture = std::make_shared<DrawingCanvasSnapshot>();
        picture->screen = draft_.screen_;
        // The weak pointer gives null once the old photo is gone, and `photo` is not null here, so
        // a new bitmap that happens to reuse the old address is still taken as new. With a photo
        // and paint the first round writes two files, later ones just the paint.
        if (const auto& photo = layer.backgroundBitmapData()) {
            // A photo changes only when a new one arrives: the one on the disk serves until then.
            if (draft_.photoFileOnDisk_ && draft_.photoOnDisk_.lock() == photo) {
                picture->backgroundBitmapDataFile = draft_.photoFileOnDisk_;
            } else {
                picture->backgroundBitmapDataFile = addFile(*photo);
            }
            // Kept in the round and not yet in the draft: roundEnded takes them over only if the
            // manifest lands, so a failed round cannot make a later one rely on a file that was
            // removed.
            round.photo = photo;
            round.photoFile = picture->backgroundBitmapDataFile;
        }
        if (const auto& paint = layer.currentDrawingBitmapData())
            picture->drawingBitmapDataFile = addFile(*paint);
        round.picture = std::move(picture);
    }

    Round round;

private:
    // The pixels are copied here, as they are held; making the file's bytes of them is the
    // writer's work, and the copy is the writer's alone until the round ends.
    std::string addFile(const display::BitmapData& bitmap) {
        // spareCopy gives the same width, height and transparency, so the copy below fits exactly
        // and overwrites every old pixel of a reused bitmap. At four bytes a pixel, 1024 by 600
        // comes to 2,457,600 bytes.
        auto copy = draft_.spareCopy(bitmap);
        std::memcpy(copy->premultipliedPixels(), bitmap.premultipliedPixels(),
                    std::size_t(bitmap.width()) * std::size_t(bitmap.height()) * 4);
        round.copies.push_back(copy);
        std::string name = BitmapDataUtil::newFileName();
        round.writes.push_back(std::make_shared<FileStreamAsyncWritter>(
            BitmapDataUtil::filePath(Constants::DraftFolder, name),
            [copy = std::shared_ptr<const display::BitmapData>(copy)] {
                return BitmapDataUtil::fileBytes(*copy);
            }));
        // Only files this round adds are listed, not a photo reused from the disk. A failed round
        // removes this list, and the draft before still needs its photo.
        round.newFiles.push_back(name);
        return name;
    }

    PictureDraft& draft_;
    const Canvas& canvas_;
    std::int32_t backgroundColor_ = -1;
    std::optional<display::FitArea::Placement> painting_;
};

// The draft has to be owned by a shared_ptr before listen runs, since weak_from_this gives an
// empty pointer inside the constructor. Plain `new` is used because make_shared cannot reach a
// private constructor.
std::shared_ptr<PictureDraft> PictureDraft::follow(Canvas& canvas, std::string screen) {
    std::shared_ptr<PictureDraft> draft(new PictureDraft(canvas, std::move(screen)));
    draft->listen();
    return draft;
}

PictureDraft::PictureDraft(Canvas& canvas, std::string screen)
    : canvas_(&canvas), screen_(std::move(screen)) {}

// The callbacks hold the draft weakly, so the canvas does not keep it alive. The canvas must
// already have its state here, as the subscription goes straight to it.
void PictureDraft::listen() {
    std::weak_ptr<PictureDraft> weak = weak_from_this();
    // Every step is recorded when its change is made or, for a stroke, begun; flush waits for
    // the end of what is under way.
    for (const auto& type : HistoryEvent::Types)
        listeners_.push_back(canvas_->addEventListener(type, [weak](display::Event&) {
            if (auto draft = weak.lock()) draft->pictureChanged();
        }));
    // A picture back to clean (its steps undone, or a new one) has nothing left to keep.
    dirtySubscription_ = canvas_->state()->changed.subscribe([weak](bool dirty) {
        auto draft = weak.lock();
        if (draft && !dirty) draft->end();
    });
}

// Takes over the manifest's name and file list, so the next round writes over that manifest and
// then removes the files it no longer names. The photo on the disk is not matched to a bitmap
// here, so on a newly made draft the first round writes the photo again.
void PictureDraft::adopt(const DraftFolder::Draft& draft) {
    manifest_ = draft.manifest;
    onDisk_ = DraftFolder::filesOf(*draft.picture);
    origin_ = draft.picture->id.empty() ? std::nullopt : std::optional<std::string>(draft.picture->id);
}

void PictureDraft::pictureChanged() {
    pending_ = true;
    schedule();
}

// However many changes come before the posted flush runs, they share it: five changes in one event
// give one round.
void PictureDraft::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    // After the event that changed the picture has been handled all the way: a stroke's last
    // pixels are composited when its release has been.
    host::UiThread::post([weak = weak_from_this()] {
        if (auto draft = weak.lock()) draft->flush();
    });
}

void PictureDraft::flush() {
    // Cleared before the checks, so that a change arriving after any of the early returns can post
    // a flush again.
    scheduled_ = false;
    // With a round in flight pending_ stays set, and roundEnded schedules the flush again.
    if (!pending_ || !canvas_ || writing_) return;
    if (!canvas_->state() || !canvas_->state()->dirty()) {
        pending_ = false;
        return;
    }
    // Half a stroke is never kept: the release finishes it.
    if (canvas_->changing()) {
        awaitRelease();
        return;
    }
    // Cleared before recording: the record holds everything up to now, and a later change sets it
    // again.
    pending_ = false;
    if (auto round = record()) start(std::move(*round));
}

// Waits for one pointer release, with pending_ still set. A second call while waiting does
// nothing, since a nonzero releaseSubscription_ marks the wait.
void PictureDraft::awaitRelease() {
    if (releaseSubscription_ || !canvas_) return;
    auto* stage = canvas_->stage();
    if (!stage) return;
    releaseStage_ = stage->weak_from_this();
    releaseSubscription_ = stage->stagePointerUp.subscribeOnce([weak = weak_from_this()](display::Point) {
        auto draft = weak.lock();
        if (!draft) return;
        // The one-time subscription is used up, so its marks are cleared to let a later stroke
        // wait again. The flush is posted and not run here, because the release itself is still
        // being handled.
        draft->releaseStage_.reset();
        draft->releaseSubscription_ = 0;
        draft->schedule();
    });
}

// Does nothing to the stage if it has gone or no wait is on. The cast is needed because
// releaseStage_ is held as the base DisplayObject.
void PictureDraft::stopAwaitingRelease() {
    if (auto stage = releaseStage_.lock())
        static_cast<display::Stage&>(*stage).stagePointerUp.unsubscribe(releaseSubscription_);
    releaseStage_.reset();
    releaseSubscription_ = 0;
}

std::optional<PictureDraft::Round> PictureDraft::record() {
    Recorder recorder(*this, *canvas_);
    for (const auto& layer : canvas_->layers()) layer->recordIn(recorder);
    // A canvas with neither shapes nor paint keeps no picture.
    if (!recorder.round.picture) return std::nullopt;
    // An empty id stands for a picture that continues no saved one; adopt turns it back into no
    // origin.
    recorder.round.picture->id = origin_.value_or("");
    recorder.round.picture->date = DateUtil::toCanonical(std::chrono::system_clock::now());
    // The name is made once, at the first picture worth keeping, and later rounds write over the
    // same manifest.
    if (manifest_.empty()) manifest_ = DraftFolder::newManifest(screen_);
    return std::move(recorder.round);
}

// Needs writing_ to be empty, as it replaces the round there. A round with no pixel files, such as
// a canvas of shapes, goes straight to its manifest.
void PictureDraft::start(Round round) {
    writing_ = std::move(round);
    roundFailure_ = {};
    auto writes = std::move(writing_->writes);
    // The full count is set before the first job is queued, so the manifest waits for the last
    // file. With two files it goes from 2 to 1, where fileEnded returns, then to 0.
    filesWriting_ = writes.size();
    if (writes.empty()) {
        writeManifest();
        return;
    }
    auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    for (auto& job : writes) {
        // The job holds the draft until it ends, so a round finishes after the screen has gone.
        job->completed.subscribeOnce([self = shared_from_this()] { self->fileEnded({}); });
        job->onError.subscribeOnce(
            [self = shared_from_this()](const WriteOutcome& outcome) { self->fileEnded(outcome); });
        queue->enqueue(job);
    }
}

// Keeps the first failure but still waits for the other files, so that none lands after roundEnded
// has removed the round's files. A default WriteOutcome counts as written, which is why start
// resets roundFailure_ to one.
void PictureDraft::fileEnded(const WriteOutcome& outcome) {
    if (!outcome.written() && roundFailure_.written()) roundFailure_ = outcome;
    if (--filesWriting_ > 0) return;
    if (roundFailure_.written()) {
        writeManifest();
    } else {
        roundEnded(roundFailure_);
    }
}

void PictureDraft::writeManifest() {
    auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    auto job =
        std::make_shared<FileStreamAsyncWritter>(BitmapDataUtil::filePath(Constants::DraftFolder, manifest_),
                                                 DraftFolder::manifestBytes(writing_->picture));
    job->completed.subscribeOnce([self = shared_from_this()] { self->roundEnded({}); });
    job->onError.subscribeOnce(
        [self = shared_from_this()](const WriteOutcome& outcome) { self->roundEnded(outcome); });
    queue->enqueue(job);
}

void PictureDraft::roundEnded(const WriteOutcome& outcome) {
    // The round is moved out and writing_ emptied first, so that start or a flush can begin the
    // next one.
    Round round = std::move(*writing_);
    writing_.reset();
    // The writes have ended, so these bitmaps can take the next round's pixels.
    spares_ = std::move(round.copies);
    if (outcome.written()) {
        // The manifest on the disk names the new files now: the files of the draft before go.
        const auto kept = DraftFolder::filesOf(*round.picture);
        std::vector<std::string> replaced;
        // If the draft before named A and B and this one names A and C, only B is removed.
        for (const auto& file : onDisk_)
            if (std::find(kept.begin(), kept.end(), file) == kept.end()) replaced.push_back(file);
        DraftFolder::remove({}, replaced);
        onDisk_ = kept;
        photoOnDisk_ = round.photo;
        photoFileOnDisk_ = round.photoFile;
    } else {
        // The draft before stays as it was.
        kestrel::Log::line("Draft not kept: " + outcome.text);
        DraftFolder::remove({}, round.newFiles);
    }
    // Comes after onDisk_ is settled, so removeAll deletes the new files after a success and the
    // earlier ones after a failure.
    if (endAfterRound_) {
        endAfterRound_ = false;
        removeAll();
    }
    // next_ was recorded by dispose and needs no canvas, while a pending change has yet to be
    // recorded by a flush.
    if (next_) {
        auto following = std::move(*next_);
        next_.reset();
        start(std::move(following));
    } else if (pending_) {
        schedule();
    }
}

std::shared_ptr<display::BitmapData> PictureDraft::spareCopy(const display::BitmapData& like) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        if ((*it)->width() != like.width() || (*it)->height() != like.height() ||
            (*it)->transparent() != like.transparent())
            continue;
        // Taken out of the list, so two files of one round never share a bitmap.
        auto spare = std::move(*it);
        spares_.erase(it);
        return spare;
    }
    return std::make_shared<display::BitmapData>(like.width(), like.height(), like.transparent(), 0);
}

// A round in flight is not called back: its files still land, and roundEnded then removes them
// with the rest. A change made after this call sets pending_ again and starts a new draft.
void PictureDraft::end() {
    pending_ = false;
    next_.reset();
    if (writing_) {
        endAfterRound_ = true;
        return;
    }
    removeAll();
}

void PictureDraft::removeAll() {
    if (manifest_.empty() && onDisk_.empty()) return;
    DraftFolder::remove(manifest_, onDisk_);
    // manifest_ keeps its name, so a later change writes the draft under it again. Forgetting the
    // photo makes that round write it afresh, its file being gone.
    onDisk_.clear();
    photoOnDisk_.reset();
    photoFileOnDisk_.reset();
}

// A null canvas_ marks the draft as disposed, so a second call returns at once. Recording has to
// come before the canvas is let go; the queued jobs then keep this object alive until their round
// ends.
void PictureDraft::dispose() {
    if (!canvas_) return;
    stopAwaitingRelease();
    // The last finished change, when it has not been written yet.
    if (pending_ && canvas_->state() && canvas_->state()->dirty() && !canvas_->changing()) {
        pending_ = false;
        if (auto round = record()) {
            if (writing_) {
                // The picture is recorded now, while the canvas exists, and roundEnded starts it
                // once the round in flight is over.
                next_ = std::move(*round);
            } else {
                start(std::move(*round));
            }
        }
    }
    pending_ = false;
    for (auto id : listeners_) canvas_->removeEventListener(id);
    listeners_.clear();
    if (auto* state = canvas_->state()) state->changed.unsubscribe(dirtySubscription_);
    dirtySubscription_ = 0;
    spares_.clear();
    canvas_ = nullptr;
}

}  // namespace smudge
