#pragma once

#include "display/FitArea.h"
#include "display/Geometry.h"
#include "kestrel/IDisposable.h"
#include "smudge/canvas/IPictureRecorder.h"
#include "smudge/canvas/SnapshotCommit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {
class BitmapData;
}

namespace smudge {

class AbstractDrawingLayer;
class AbstractShapeLayer;
class Canvas;
class IStorage;
class ShapeSpec;
class Snapshot;

// Turns the canvas of a painter screen into a saved picture, for one save: the record of how to
// rebuild it, its thumbnail, its full-size JPEG and any drawing bitmaps (written in the
// background), and its entry at the front of the gallery list.
class SnapshotManager final : public kestrel::IDisposable, public IPictureRecorder {
public:
    // Written when the picture was saved; else what kept it from being saved.
    using Done = SnapshotCommit::Done;

    // `screen` is the registered name of the painter screen that shows the canvas: the gallery
    // list stores it, and reopens the picture by it.
    SnapshotManager(Canvas& canvas, std::string screen);

    // Builds the record and prepares every file of the picture: each layer of the canvas, bottom
    // first, records what it keeps of the picture through the three calls below.
    SnapshotManager& takeSnapshot(const std::string& name);
    void recordBackgroundColor(std::int32_t color) override { backgroundColor_ = color; }
    void recordPainting(const display::FitArea::Placement& placement) override { painting_ = placement; }
    // The record of a canvas of shapes.
    void recordShapes(const AbstractShapeLayer& layer) override;
    // The record of a painted canvas, with its photo and its paint as raw pixel files.
    void recordDrawing(const AbstractDrawingLayer& layer) override;
    // Writes the files; once all of them are on the disk, stores the record and puts its summary
    // first in the gallery list. `done` runs on the UI thread when that has ended, either way,
    // never within this call; the manager may be disposed before.
    SnapshotManager& save(Done done);
    void dispose() override;

    // The record being built; null before takeSnapshot.
    const std::shared_ptr<Snapshot>& snapshot() const { return snapshot_; }

    // A gallery thumbnail, at the origin: a fourth of the gallery's width between its margins,
    // in the proportions of the painter canvas.
    static display::Rect thumbnailBounds();
    // What a record keeps of every shape of the layer, bottom-most first.
    static std::vector<std::shared_ptr<ShapeSpec>> shapesOf(const AbstractShapeLayer& layer);

private:
    // Every file of the picture goes through here while takeSnapshot builds the record: the
    // thumbnail, the JPEG, and whatever a kind of record adds (the drawing bitmaps of a
    // DrawingCanvasSnapshot go in "contents" as raw pixel files, no extension). It returns the new
    // file's name for the record; the file is written by save, with the others, before the record
    // is stored, and removed again when the save fails.
    std::string addFile(const display::BitmapData& bitmap, const std::string& folder,
                        const std::string& extension = {}, int quality = 95);
    // The canvas at its unmagnified size on white.
    std::shared_ptr<display::BitmapData> capture() const;
    // A new record of that name with the files every picture has: its thumbnail and its JPEG,
    // both from one capture of the canvas.
    void startRecord(Snapshot& record, const std::string& name);
    Canvas* canvas_;  // the painter screen owns the canvas for longer than a save
    std::string screen_;
    std::string name_;  // of the picture being taken
    std::int32_t backgroundColor_ = -1;
    std::optional<display::FitArea::Placement> painting_;
    std::shared_ptr<Snapshot> snapshot_;
    std::vector<SnapshotCommit::PendingFile> files_;  // in the order they are to be written
    std::shared_ptr<IStorage> storage_;
};

}  // namespace smudge
