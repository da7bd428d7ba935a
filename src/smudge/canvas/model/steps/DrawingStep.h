#pragma once

#include "display/Geometry.h"
#include "smudge/canvas/model/IStep.h"

#include <memory>
#include <optional>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

class AbstractDrawingLayer;
class FileStreamAsyncWritter;

// A change to a drawing layer. Its usual form keeps the drawing as it was before a stroke, in a
// raw pixel file of the cache folder rather than in memory; undoing it reads the file back. The
// background form stands for a new background picture, and undoing it empties the layer.
class DrawingStep final : public IStep {
public:
    // Queues `pixels` for writing and releases them at once; without pixels, and with
    // `isBackground`, it is the background form.
    DrawingStep(const std::shared_ptr<AbstractDrawingLayer>& layer,
                std::shared_ptr<display::BitmapData> pixels, bool isBackground = false);

    // A file that cannot be read back (not written yet, missing or short) undoes nothing.
    IStep& back() override;
    // Deletes the file, also when its write lands only later.
    void dispose() override;

    const std::optional<std::string>& fileName() const { return fileName_; }
    const display::Rect& bitmapRect() const { return bitmapRect_; }

private:
    std::weak_ptr<AbstractDrawingLayer> layer_;
    std::optional<std::string> fileName_;
    display::Rect bitmapRect_;
    bool isBackground_;
    std::weak_ptr<FileStreamAsyncWritter> write_;  // until the queue is done with it
};

}  // namespace smudge
