#pragma once

#include "display/Geometry.h"
#include "kestrel/IDisposable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

class Canvas;
class IStorage;
class Snapshot;

// Turns the canvas of a painter screen into a saved picture, for one save: the record of how to
// rebuild it, its thumbnail and its full-size JPEG (written in the background), and its entry at
// the front of the gallery list.
class SnapshotManager final : public kestrel::IDisposable {
public:
    explicit SnapshotManager(Canvas& canvas);

    // Builds the record and queues the picture's files.
    SnapshotManager& takeSnapshot(const std::string& name);
    // Stores the record under its id and puts its summary first in the gallery list.
    SnapshotManager& save();
    void dispose() override;

    // The record being built; null before takeSnapshot.
    const std::shared_ptr<Snapshot>& snapshot() const { return snapshot_; }

    // A gallery thumbnail, at the origin: a fourth of the gallery's width between its margins,
    // in the proportions of the painter canvas.
    static display::Rect thumbnailBounds();

private:
    // The canvas at its unmagnified size on white.
    std::shared_ptr<display::BitmapData> capture() const;
    std::string saveThumbnail() const;
    std::string savePicture() const;
    // The class of the painter screen that shows the canvas.
    std::string screenName() const;

    Canvas* canvas_;  // the painter screen owns the canvas for longer than a save
    std::int32_t backgroundColor_ = -1;
    std::shared_ptr<Snapshot> snapshot_;
    std::shared_ptr<IStorage> storage_;
};

}  // namespace smudge
