/*
 * Builds the record of a canvas and the bytes of its files in memory, then hands both to a
 * SnapshotCommit. takeSnapshot has the layers call back into the record methods, which share
 * name_, the background colour and the painting, and collect their files in files_. save must come
 * after it, and moves the files out. The commit holds what it needs itself, so this object can be
 * disposed while the writing goes on.
 */
#include "smudge/canvas/SnapshotManager.h"

#include "display/BitmapData.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "smudge/Constants.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/AbstractShapeLayer.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/IStorage.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace smudge {
namespace {

constexpr int PictureQuality = 95;

}  // namespace

SnapshotManager::SnapshotManager(Canvas& canvas, std::string screen)
    : canvas_(&canvas),
      screen_(std::move(screen)),
      storage_(kestrel::Kestrel::locator()->GetService<IStorage>()) {}

// Four columns have five margins around them. With a content width of 1000 and a scaled margin of
// 10, (1000 - 50) / 4 = 237.5, which rounds to 238. A canvas of 800 by 600 then gives a height of
// 178.5, which is not rounded. The casts to double keep the aspect from being cut to 0 by integer
// division.
display::Rect SnapshotManager::thumbnailBounds() {
    using kestrel::Device;
    const double margin = Constants::GalleryMargin * Device::scaleFactor();
    const auto painter = PainterLayout::measure();
    const double aspect = double(painter.canvasHeight) / double(painter.canvasWidth);
    const double columns = Constants::GalleryColumns;
    const double width = std::floor((Device::contentSize().width - (columns + 1) * margin) / columns + 0.5);
    return {0, 0, width, width * aspect};
}

SnapshotManager& SnapshotManager::takeSnapshot(const std::string& name) {
    // Set before the layers are asked, since startRecord reads it during their calls.
    name_ = name;
    for (const auto& layer : canvas_->layers()) layer->recordIn(*this);
    return *this;
}

void SnapshotManager::recordShapes(const AbstractShapeLayer& layer) {
    auto record = std::make_shared<ShapeCanvasSnapshot>();
    // Runs first, so the thumbnail and the JPEG stand in files_ ahead of the files a kind of
    // record adds.
    startRecord(*record, name_);
    record->backgroundColor = backgroundColor_;
    record->canvasWidth = canvas_->defaultBounds().width;
    record->canvasHeight = canvas_->defaultBounds().height;
    if (painting_) record->setPainting(*painting_);
    record->shapes = shapesOf(layer);
    snapshot_ = record;
}

std::vector<std::shared_ptr<ShapeSpec>> SnapshotManager::shapesOf(const AbstractShapeLayer& layer) {
    std::vector<std::shared_ptr<ShapeSpec>> shapes;
    // Bottom-most first: the stacking order of the picture.
    for (const auto& shape : layer.children()) {
        // Scale and colours are asked of the layer and not of the shape, so the layer decides what
        // is saved; the position is the shape's own.
        auto spec = std::make_shared<ShapeSpec>(shape->className(), layer.savedScaleOf(*shape), shape->x(),
                                                shape->y());
        spec->setColors(layer.savedColorsOf(*shape));
        shapes.push_back(std::move(spec));
    }
    return shapes;
}

// A canvas without a photo or without paint leaves that file name unset in the record, and no file
// is made for it.
void SnapshotManager::recordDrawing(const AbstractDrawingLayer& layer) {
    auto record = std::make_shared<DrawingCanvasSnapshot>();
    startRecord(*record, name_);
    record->screen = screen_;
    // Raw pixels of the canvas's size, as the painter screen reads them back.
    if (const auto& photo = layer.backgroundBitmapData())
        record->backgroundBitmapDataFile = addFile(*photo, Constants::ContentFolder);
    if (const auto& paint = layer.currentDrawingBitmapData())
        record->drawingBitmapDataFile = addFile(*paint, Constants::ContentFolder);
    snapshot_ = record;
}

SnapshotManager& SnapshotManager::save(Done done) {
    // Throws when takeSnapshot has not run, or when no layer recorded shapes or a drawing.
    if (!snapshot_) throw std::logic_error("There is no snapshot to save");
    auto summary = std::make_shared<SnapshotSummary>(snapshot_->id, snapshot_->date, snapshot_->name,
                                                     snapshot_->thumbnail, screen_);
    auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    // The commit must be owned by a shared_ptr, because start hands shared_from_this to its jobs.
    // Those references keep it alive after this temporary one is gone.
    std::make_shared<SnapshotCommit>(storage_, snapshot_, std::move(summary), std::move(files_))
        ->start(*queue, std::move(done));
    // A moved-from vector may hold anything valid, so it is emptied explicitly.
    files_.clear();
    return *this;
}

// Drops only this object's references; a save already started runs on to its end.
void SnapshotManager::dispose() {
    canvas_ = nullptr;
    storage_.reset();
    snapshot_.reset();
    files_.clear();
}

// The bytes are made within this call, so later changes to the canvas do not reach the file.
std::string SnapshotManager::addFile(const display::BitmapData& bitmap, const std::string& folder,
                                     const std::string& extension, int quality) {
    std::string name = BitmapDataUtil::newFileName(extension);
    files_.push_back(
        {BitmapDataUtil::filePath(folder, name), BitmapDataUtil::fileBytes(bitmap, extension, quality)});
    return name;
}

// The bitmap is opaque and filled with white before drawing, so see-through parts of the canvas
// come out white. Fractions of the bounds are cut off: 600.8 gives 600.
std::shared_ptr<display::BitmapData> SnapshotManager::capture() const {
    const display::Rect& bounds = canvas_->defaultBounds();
    auto bitmap =
        std::make_shared<display::BitmapData>(int(bounds.width), int(bounds.height), false, 0xFFFFFFFF);
    bitmap->draw(*canvas_);
    return bitmap;
}

void SnapshotManager::startRecord(Snapshot& record, const std::string& name) {
    record.init();
    record.name = name;
    // One capture serves both files, so the thumbnail and the JPEG show the same picture and the
    // canvas is drawn once.
    const auto picture = capture();
    const display::Rect size = thumbnailBounds();
    record.thumbnail = addFile(*BitmapDataUtil::resizeBitmapData(picture, size.width, size.height, false),
                               Constants::ThumbnailFolder);
    record.picture = addFile(*picture, Constants::ContentFolder, "jpg", PictureQuality);
}

}  // namespace smudge
