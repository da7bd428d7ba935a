#pragma once

#include "display/Event.h"
#include "signals/Signal.h"
#include "smudge/canvas/DraftFolder.h"
#include "smudge/canvas/IPictureRecorder.h"
#include "smudge/utils/WriteOutcome.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {
class BitmapData;
class DisplayObject;
}  // namespace display

namespace smudge {

class Canvas;
class FileStreamAsyncWritter;
class Snapshot;

// Keeps the unsaved picture of one painter's canvas as a draft (DraftFolder), so that a crash, a
// kill, a power cut or a logout loses at most the change under way. After every finished change
// the picture is recorded on the UI thread (the pixels only copied) and written in the background
// by the writer queue, with the durable writes of a save: its pixel files first and, once they
// are on the disk, the manifest that names them in place of the one before. Changes that come
// while a draft is being written are kept together once it has landed.
class PictureDraft final : public std::enable_shared_from_this<PictureDraft> {
public:
    // Follows the canvas of the painter registered as `screen` from now until dispose.
    static std::shared_ptr<PictureDraft> follow(Canvas& canvas, std::string screen);

    // The draft that was put back on the canvas: this one goes on from it.
    void adopt(const DraftFolder::Draft& draft);
    // The saved picture the canvas continues; none for a new picture.
    void setOrigin(std::optional<std::string> origin) { origin_ = std::move(origin); }
    const std::optional<std::string>& origin() const { return origin_; }

    // The picture changed without a history step (a step back): the draft follows.
    void pictureChanged();
    // The picture was saved, or the child gave it up: its draft goes, also one still being written.
    void end();
    // Stops following the canvas, keeping what is unwritten yet; the draft stays on the disk for
    // the next time the painter opens. What is being written lands all the same.
    void dispose();

private:
    // One draft being written: the record and the pixel files it adds.
    struct Round {
        std::shared_ptr<Snapshot> picture;
        std::vector<std::shared_ptr<FileStreamAsyncWritter>> writes;
        std::vector<std::string> newFiles;
        std::weak_ptr<display::BitmapData> photo;  // written as photoFile
        std::optional<std::string> photoFile;
        std::vector<std::shared_ptr<display::BitmapData>> copies;  // of the pixels being written
    };
    class Recorder;

    PictureDraft(Canvas& canvas, std::string screen);
    void listen();
    void schedule();
    void flush();
    void awaitRelease();
    void stopAwaitingRelease();
    std::optional<Round> record();
    void start(Round round);
    void fileEnded(const WriteOutcome& outcome);
    void writeManifest();
    void roundEnded(const WriteOutcome& outcome);
    void removeAll();
    // A bitmap to copy pixels of that form into: one that a round before has done with, so that
    // the copy touches memory already in use, else a new one.
    std::shared_ptr<display::BitmapData> spareCopy(const display::BitmapData& like);

    Canvas* canvas_;  // the painter screen owns it; null after dispose
    std::string screen_;
    std::optional<std::string> origin_;
    std::string manifest_;                            // this canvas's draft, once it has one
    std::vector<std::string> onDisk_;                 // the pixel files the manifest on the disk names
    std::weak_ptr<display::BitmapData> photoOnDisk_;  // the photo of onDisk_, not written again
    std::optional<std::string> photoFileOnDisk_;
    std::optional<Round> writing_;  // the round in flight
    std::optional<Round> next_;     // recorded when the canvas went, to follow the one in flight
    std::vector<std::shared_ptr<display::BitmapData>> spares_;
    std::size_t filesWriting_ = 0;
    WriteOutcome roundFailure_;
    bool pending_ = false;    // a change not in any draft yet
    bool scheduled_ = false;  // a flush is posted
    bool endAfterRound_ = false;
    std::vector<display::ListenerId> listeners_;  // on the canvas, one per history type
    signals::SubscriptionId dirtySubscription_ = 0;
    std::weak_ptr<display::DisplayObject> releaseStage_;
    signals::SubscriptionId releaseSubscription_ = 0;
};

}  // namespace smudge
