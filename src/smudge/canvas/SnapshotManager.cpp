#include "smudge/canvas/SnapshotManager.h"

#include "display/BitmapData.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/navigation/IViewScreen.h"
#include "smudge/Constants.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/AbstractShapeLayer.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/services/IStorage.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace smudge {
namespace {

constexpr int PictureQuality = 95;

}  // namespace

SnapshotManager::SnapshotManager(Canvas& canvas)
    : canvas_(&canvas), storage_(kestrel::Kestrel::locator()->GetService<IStorage>()) {}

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
    for (const auto& layer : canvas_->layers()) {
        if (auto* background = dynamic_cast<BackgroundLayer*>(layer.get())) {
            backgroundColor_ = background->currentBackgroundColor();
        } else if (auto* shapes = dynamic_cast<AbstractShapeLayer*>(layer.get())) {
            auto record = std::make_shared<ShapeCanvasSnapshot>();
            startRecord(*record, name);
            record->backgroundColor = backgroundColor_;
            record->canvasWidth = canvas_->defaultBounds().width;
            record->canvasHeight = canvas_->defaultBounds().height;
            // Bottom-most first: the stacking order of the picture.
            for (const auto& shape : shapes->children()) {
                auto spec = std::make_shared<ShapeSpec>(shape->className(), shapes->savedScaleOf(*shape),
                                                        shape->x(), shape->y());
                spec->setColors(shapes->savedColorsOf(*shape));
                record->shapes.push_back(std::move(spec));
            }
            snapshot_ = record;
        } else if (auto* drawing = dynamic_cast<AbstractDrawingLayer*>(layer.get())) {
            auto record = std::make_shared<DrawingCanvasSnapshot>();
            startRecord(*record, name);
            // Raw pixels of the canvas's size, as the painter screen reads them back.
            if (const auto& photo = drawing->backgroundBitmapData())
                record->backgroundBitmapDataFile = addFile(*photo, Constants::ContentFolder);
            if (const auto& paint = drawing->currentDrawingBitmapData())
                record->drawingBitmapDataFile = addFile(*paint, Constants::ContentFolder);
            snapshot_ = record;
        }
    }
    return *this;
}

SnapshotManager& SnapshotManager::save(Done done) {
    if (!snapshot_) throw std::logic_error("There is no snapshot to save");
    auto summary = std::make_shared<SnapshotSummary>(snapshot_->id, snapshot_->date, snapshot_->name,
                                                     snapshot_->thumbnail, screenName());
    auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    std::make_shared<SnapshotCommit>(storage_, snapshot_, std::move(summary), std::move(files_))
        ->start(*queue, std::move(done));
    files_.clear();
    return *this;
}

void SnapshotManager::dispose() {
    canvas_ = nullptr;
    storage_.reset();
    snapshot_.reset();
    files_.clear();
}

std::string SnapshotManager::addFile(const display::BitmapData& bitmap, const std::string& folder,
                                     const std::string& extension, int quality) {
    std::string name = BitmapDataUtil::newFileName(extension);
    files_.push_back(
        {BitmapDataUtil::filePath(folder, name), BitmapDataUtil::fileBytes(bitmap, extension, quality)});
    return name;
}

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
    const auto picture = capture();
    const display::Rect size = thumbnailBounds();
    record.thumbnail = addFile(*BitmapDataUtil::resizeBitmapData(picture, size.width, size.height, false),
                               Constants::ThumbnailFolder);
    record.picture = addFile(*picture, Constants::ContentFolder, "jpg", PictureQuality);
}

std::string SnapshotManager::screenName() const {
    for (const display::DisplayObject* holder = canvas_->parent(); holder; holder = holder->parent())
        if (dynamic_cast<const kestrel::IViewScreen*>(holder)) return holder->className();
    return {};
}

}  // namespace smudge
