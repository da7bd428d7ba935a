#pragma once

#include "display/Geometry.h"
#include "smudge/canvas/model/IStep.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

class AbstractDrawingLayer;
class CachedPatch;

// A change to a drawing layer. Its usual form is a stroke: it holds the drawing as it was until
// the stroke ends, then keeps only the rectangle the stroke changed, in a file of the cache
// folder; stepped back, it keeps that rectangle as the stroke left it too, so that it can be
// brought again. The background form stands for a new background picture: undoing it empties
// the layer, and it then keeps the picture in the cache folder to show it again.
class DrawingStep final : public IStep {
public:
    // `before` is the drawing as the stroke found it, which the step takes; without pixels, and
    // with `isBackground`, it is the background form.
    DrawingStep(const std::shared_ptr<AbstractDrawingLayer>& layer,
                std::shared_ptr<display::BitmapData> before, bool isBackground = false);

    // The stroke is over and left the drawing `after`: of the drawing before it, only what the
    // stroke changed is kept, and its file is queued. Only the first call counts.
    void strokeEnded(const display::BitmapData& after);
    // A file that cannot be read back (removed or damaged) undoes nothing.
    IStep& back() override;
    IStep& forward() override;
    // Deletes the files, also those whose writes land only later.
    void dispose() override;

    // The cache file of the drawing before the stroke, once the stroke has ended and changed something.
    std::optional<std::string> fileName() const;
    // The rectangle the stroke changed; empty until the stroke has ended.
    const display::Rect& bitmapRect() const { return bitmapRect_; }
    // The bytes of pixels the step holds in memory.
    std::size_t heldBytes() const;

private:
    void backgroundBack(AbstractDrawingLayer& layer);
    void backgroundForward(AbstractDrawingLayer& layer);

    std::weak_ptr<AbstractDrawingLayer> layer_;
    std::shared_ptr<display::BitmapData> before_;  // until the stroke ends
    std::shared_ptr<CachedPatch> beforePatch_;
    std::shared_ptr<CachedPatch> afterPatch_;  // from the first step back on
    display::Rect bitmapRect_;
    bool isBackground_;
    bool pictureTransparent_ = false;  // of the background picture kept by a step back
    bool brushWasOn_ = false;          // when the background picture was stepped back
};

}  // namespace smudge
