/*
 * Undoes and redoes a change to a drawing layer by swapping pixels in place. For a stroke,
 * strokeEnded() shrinks the full earlier drawing to the changed rectangle; back() saves the same
 * rectangle as it is now and applies the old one, and forward() applies the saved one. The
 * background form saves the whole picture in back(), empties the layer, and builds the picture
 * again in forward(). Without a living layer both directions do nothing.
 */
#include "smudge/canvas/model/steps/DrawingStep.h"

#include "display/BitmapData.h"
#include "kestrel/utils/Log.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/model/steps/CachedPatch.h"
#include "smudge/utils/PixelPatch.h"

namespace smudge {

DrawingStep::DrawingStep(const std::shared_ptr<AbstractDrawingLayer>& layer,
                         std::shared_ptr<display::BitmapData> before, bool isBackground)
    : layer_(layer), before_(std::move(before)), isBackground_(isBackground) {}

void DrawingStep::strokeEnded(const display::BitmapData& after) {
    // before_ is released once the rectangle is taken, so later calls, including the one each
    // back() makes, stop here.
    if (!before_ || before_->disposed()) return;
    // A drawing replaced under the stroke cannot be compared: the whole one before it stays.
    if (after.width() != before_->width() || after.height() != before_->height() ||
        after.transparent() != before_->transparent())
        return;
    bitmapRect_ = after.differenceBounds(*before_);
    // A stroke that changed nothing gets no patch and no file, and back() then leaves the drawing
    // alone.
    if (!bitmapRect_.isEmpty()) beforePatch_ = CachedPatch::keep(PixelPatch::take(*before_, bitmapRect_));
    before_->dispose();
    before_.reset();
}

std::optional<std::string> DrawingStep::fileName() const {
    if (!beforePatch_) return std::nullopt;
    return beforePatch_->fileName();
}

std::size_t DrawingStep::heldBytes() const {
    if (before_ && !before_->disposed())
        return std::size_t(before_->width()) * std::size_t(before_->height()) * 4;
    return (beforePatch_ ? beforePatch_->heldBytes() : 0) + (afterPatch_ ? afterPatch_->heldBytes() : 0);
}

IStep& DrawingStep::back() {
    auto layer = layer_.lock();
    if (!layer) return *this;
    if (isBackground_) {
        backgroundBack(*layer);
        return *this;
    }
    const auto& drawing = layer->currentDrawingBitmapData();
    if (!drawing) return *this;
    // A stroke still under way ends here: what it has painted so far is the change.
    strokeEnded(*drawing);
    if (before_) {
        // A drawing replaced under the stroke: the whole drawing before it comes back.
        layer->resetDrawingBitmap(std::move(before_));
        return *this;
    }
    if (!beforePatch_) return *this;
    // Every step back finds the drawing as this stroke left it, so one copy of it serves them all.
    if (!afterPatch_) afterPatch_ = CachedPatch::keep(PixelPatch::take(*drawing, bitmapRect_));
    // This must follow the copy above, since it overwrites the very pixels that copy takes.
    if (!beforePatch_->applyTo(*drawing))
        kestrel::Log::line("Undo copy unusable: " + beforePatch_->fileName());
    return *this;
}

IStep& DrawingStep::forward() {
    auto layer = layer_.lock();
    if (!layer) return *this;
    if (isBackground_) {
        backgroundForward(*layer);
        return *this;
    }
    const auto& drawing = layer->currentDrawingBitmapData();
    // Without an earlier back() there is no afterPatch_, and nothing is redone.
    if (afterPatch_ && drawing && !afterPatch_->applyTo(*drawing))
        kestrel::Log::line("Redo copy unusable: " + afterPatch_->fileName());
    return *this;
}

void DrawingStep::backgroundBack(AbstractDrawingLayer& layer) {
    const auto& picture = layer.backgroundBitmapData();
    if (picture && !afterPatch_) {
        // The rectangle covers the whole picture from 0,0, so its size is all forward needs to
        // make a bitmap that fits. Transparency is not part of the rectangle and is remembered
        // separately.
        afterPatch_ = CachedPatch::keep(PixelPatch::take(
            *picture, display::Rect{0, 0, double(picture->width()), double(picture->height())}));
        pictureTransparent_ = picture->transparent();
    }
    // An empty layer may switch its brush off.
    brushWasOn_ = layer.enabled();
    layer.reset();
}

void DrawingStep::backgroundForward(AbstractDrawingLayer& layer) {
    if (!afterPatch_) return;
    const display::Rect& kept = afterPatch_->rect();
    auto picture =
        std::make_shared<display::BitmapData>(int(kept.width), int(kept.height), pictureTransparent_);
    if (!afterPatch_->applyTo(*picture)) {
        kestrel::Log::line("Redo copy unusable: " + afterPatch_->fileName());
        // The layer has not been given this bitmap, so it is released here and the layer stays
        // empty.
        picture->dispose();
        return;
    }
    layer.setBackgroundBitmapData(std::move(picture), false);
    // The brush is only ever switched back on here; one that was off before the step back is left
    // as it is.
    if (brushWasOn_) layer.setEnabled(true);
}

void DrawingStep::dispose() {
    // Patches are disposed before their pointers are dropped, because letting go of a CachedPatch
    // does not delete its file.
    if (beforePatch_) beforePatch_->dispose();
    if (afterPatch_) afterPatch_->dispose();
    if (before_) before_->dispose();
    before_.reset();
    beforePatch_.reset();
    afterPatch_.reset();
    layer_.reset();
    bitmapRect_ = {};
}

}  // namespace smudge
