#pragma once

#include "display/Geometry.h"
#include "smudge/canvas/model/IStep.h"
#include "smudge/utils/PixelPatch.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

class AbstractDrawingLayer;
class FileStreamAsyncWritter;

// A change to a drawing layer. Its usual form is a stroke: it holds the drawing as it was until
// the stroke ends, then keeps only the rectangle the stroke changed, compressed, and writes that
// to a file of the cache folder. It holds those pixels in memory until the file is on the disk,
// so a step back always works at once, however slow the storage. The background form stands
// for a new background picture, and undoing it empties the layer.
class DrawingStep final : public IStep, public std::enable_shared_from_this<DrawingStep> {
public:
    // `before` is the drawing as the stroke found it, which the step takes; without pixels, and
    // with `isBackground`, it is the background form.
    DrawingStep(const std::shared_ptr<AbstractDrawingLayer>& layer,
                std::shared_ptr<display::BitmapData> before, bool isBackground = false);

    // The stroke is over and left the drawing `after`: of the drawing before it, only what the
    // stroke changed is kept, and its file is queued. Once only; the step must be owned by a
    // shared_ptr.
    void strokeEnded(const display::BitmapData& after);
    // From the pixels in memory, else from the file; a file that cannot be read back (removed or
    // damaged) undoes nothing.
    IStep& back() override;
    // Deletes the file, also when its write lands only later.
    void dispose() override;

    // The cache file, once the stroke has ended and changed something.
    const std::optional<std::string>& fileName() const { return fileName_; }
    // The rectangle the stroke changed; empty until the stroke has ended.
    const display::Rect& bitmapRect() const { return bitmapRect_; }
    // The bytes of pixels the step holds in memory.
    std::size_t heldBytes() const;

private:
    void writeLanded();

    std::weak_ptr<AbstractDrawingLayer> layer_;
    std::shared_ptr<display::BitmapData> before_;  // until the stroke ends
    std::optional<PixelPatch> patch_;              // until its file is on the disk
    std::optional<std::string> fileName_;
    display::Rect bitmapRect_;
    bool isBackground_;
    std::weak_ptr<FileStreamAsyncWritter> write_;  // until the queue is done with it
};

}  // namespace smudge
